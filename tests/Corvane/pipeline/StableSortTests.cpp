#include "Corvane/pipeline/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace corvane {
namespace {

using Item = std::pair<int, int>;  // (key, position in the input)

bool byKey(const Item& a, const Item& b) { return a.first < b.first; }

std::vector<Item> numbered(const std::vector<int>& keys) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < keys.size(); ++i) items.emplace_back(keys[i], static_cast<int>(i));
    return items;
}

void expectSameAsLibrarySort(const std::vector<int>& keys) {
    auto sorted = numbered(keys);
    auto expected = sorted;
    stableSort(sorted, byKey);
    std::stable_sort(expected.begin(), expected.end(), byKey);
    ASSERT_EQ(sorted, expected) << "with " << keys.size() << " items";
}

TEST(StableSort, MinimumRunLength) {
    const std::vector<std::pair<std::size_t, std::size_t>> cases{
        {0, 0}, {1, 1}, {63, 63}, {64, 32}, {65, 33}, {127, 64}, {128, 32}, {129, 33}, {1000, 63}, {4096, 32}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(stable_sort_detail::minimumRunLength(n), expected) << n;
    }
}

// With a consistent order the result is the one stable order, whatever path the sort
// takes: insertion below 64 items, runs, reversals, merges in both directions and the
// run-stack invariants above.
TEST(StableSort, AgreesWithTheLibraryOnConsistentOrders) {
    std::mt19937 random(20240611);
    for (std::size_t n : {0u, 1u, 2u, 3u, 31u, 63u, 64u, 65u, 100u, 127u, 128u, 129u, 500u, 1000u, 4099u}) {
        std::uniform_int_distribution<int> fewKeys(0, 7);
        std::uniform_int_distribution<int> manyKeys(0, 1 << 20);
        std::vector<int> duplicates(n), distinct(n), descending(n), sawTooth(n), organPipe(n);
        for (std::size_t i = 0; i < n; ++i) {
            duplicates[i] = fewKeys(random);
            distinct[i] = manyKeys(random);
            descending[i] = static_cast<int>(n - i) / 3;
            sawTooth[i] = static_cast<int>(i % 37);
            organPipe[i] = static_cast<int>(std::min(i, n - i));
        }
        for (const auto* keys : {&duplicates, &distinct, &descending, &sawTooth, &organPipe}) {
            expectSameAsLibrarySort(*keys);
        }
    }
}

TEST(StableSort, LongRunsOfUnevenLengthKeepTheirOrder) {
    // Ascending stretches of lengths that break each run-stack invariant in turn.
    std::vector<int> keys;
    for (int length : {400, 120, 90, 80, 300, 33, 70, 1, 64, 65, 500}) {
        for (int i = 0; i < length; ++i) keys.push_back((i * 7) % 97);
        std::sort(keys.end() - length, keys.end());
    }
    expectSameAsLibrarySort(keys);
}

}  // namespace
}  // namespace corvane
