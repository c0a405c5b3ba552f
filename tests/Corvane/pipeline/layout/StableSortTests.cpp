#include "Corvane/pipeline/layout/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::pipeline {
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

// Rock, paper, scissors: every hand beats one hand and loses to the third, so "belongs
// before" goes round in a circle, as it does for fragment boxes that overlap their
// neighbours. No arrangement satisfies every comparison: the result is what the sort's
// own sequence of comparisons, in their roles, makes of the input, and another stable
// sort (or this one merging a pair of runs from the other end) gives a different one.
struct Hand {
    char shape;    // 'R', 'P' or 'S'
    int position;  // in the input
};

// `later` stands later in the array; it belongs before `earlier` when it beats it.
bool beats(const Hand& later, const Hand& earlier) {
    return (later.shape == 'P' && earlier.shape == 'R') || (later.shape == 'S' && earlier.shape == 'P') ||
           (later.shape == 'R' && earlier.shape == 'S');
}

char handBeating(char shape) { return shape == 'R' ? 'P' : shape == 'P' ? 'S' : 'R'; }
char handBeatenBy(char shape) { return shape == 'R' ? 'S' : shape == 'P' ? 'R' : 'P'; }

std::vector<Hand> hands(std::string_view shapes) {
    std::vector<Hand> result;
    for (std::size_t i = 0; i < shapes.size(); ++i) result.push_back({shapes[i], static_cast<int>(i)});
    return result;
}

std::vector<int> positions(const std::vector<Hand>& sorted) {
    std::vector<int> result;
    for (const Hand& hand : sorted) result.push_back(hand.position);
    return result;
}

struct CircularCase {
    const char* name;
    std::string shapes;
    std::vector<int> expected;  // the input positions in sorted order
};

void PrintTo(const CircularCase& c, std::ostream* os) { *os << c.name; }

class CircularOrder : public ::testing::TestWithParam<CircularCase> {};

// The expected orders were worked out apart from StableSort.h: the start of the insertion
// case by hand, all of them with two references written separately from it (the one
// below and a throwaway script), which agree.
TEST_P(CircularOrder, IsTheOneItsComparisonsGive) {
    const auto& c = GetParam();
    auto sorted = hands(c.shapes);
    stableSort(sorted, beats);
    EXPECT_EQ(positions(sorted), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, CircularOrder,
    ::testing::Values(
        // Each hand moves left past the neighbours it beats and stops at the first it does
        // not: 4 (P) passes 3 (R) and stops at 2 (P); 16 (P) passes 15 and 14 (R) and stops
        // at 12 (P).
        CircularCase{"SixtyThreeByInsertion",
                     "SPPRPSPPRRSSPSRRPPSPSSRRRRRPRRPPPPRPSSSSPPRSRSSPPPPRRSRPSRSPRPS",
                     {0,  1,  2,  4,  3,  5,  6,  7,  8,  9,  10, 11, 13, 12, 16, 17, 14, 15, 18, 20, 21,
                      19, 27, 30, 31, 32, 33, 35, 22, 23, 24, 25, 26, 28, 29, 34, 36, 37, 38, 39, 40, 41,
                      42, 44, 43, 45, 46, 47, 48, 49, 50, 51, 52, 54, 53, 56, 55, 57, 58, 59, 61, 60, 62}},
        // Two runs of 32 made by insertion; of equal length, so the high one is buffered and
        // the merge runs backward from the end.
        CircularCase{"SixtyFourAsTwoRunsOfEqualLength",
                     "SPPRSPSPPRRSSRSRSSPSSPSRSRPSRRRPPSSPSRSRRSPPRSSPPSSRRRPPPPPRRPRR",
                     {0,  1,  2,  3,  4,  6,  33, 34, 36, 5,  7,  8,  32, 35, 9,  10, 13, 15, 37, 39, 40, 11,
                      12, 14, 16, 17, 19, 20, 22, 38, 41, 18, 21, 42, 43, 23, 25, 44, 24, 27, 45, 46, 49, 50,
                      26, 31, 47, 48, 54, 55, 56, 57, 58, 61, 28, 29, 30, 51, 52, 53, 59, 60, 62, 63}},
        // Runs of 33 and 32: the shorter high run is buffered, the merge runs backward.
        CircularCase{"SixtyFiveAsALongerLowRunAndAShorterHighRun",
                     "PSSPRRPSRSSRSPPSSRPPPRSPRPSRRRPRPSSRPSPPPRSRPSPSSSPPRPSSRRPPSRRSP",
                     {35, 1,  2,  33, 34, 37, 0,  3,  6,  36, 38, 39, 40, 4,  5,  8,  11, 41, 43, 7,  9,  10,
                      12, 15, 16, 42, 45, 47, 48, 49, 13, 14, 18, 19, 20, 44, 46, 50, 51, 53, 17, 21, 52, 56,
                      57, 22, 54, 55, 60, 23, 25, 58, 59, 24, 27, 28, 29, 61, 62, 26, 63, 30, 32, 64, 31}},
        // Built so that the runs are, by position: 0-31 made by insertion; 32-79 ascending;
        // 80-115 descending, reversed; 116-147 and 148-179 made by insertion; 180-213
        // ascending; 214-246 descending, reversed; 247-255 the tail. Merges, in order:
        // 32+48 forward, 32+32 backward (equal lengths), 36+64 forward, 80+100 forward,
        // 33+9 backward, 34+42 forward, 180+76 backward.
        CircularCase{"TwoHundredFiftySixInSevenRuns",
                     "RRRPRSSPPSRSRSSRPSPSSPSPSPRRPPPPSPPPPPPPRRRSSPRSPRSSPRRSPRSPRSPR"
                     "RSSPRSPRSSPRRSSSRPSRPSRPSRPSRPSRPSRPSRPSRPSRPSRPSRPSSRSSRPSRSRSR"
                     "PRRRPSRRPPRRSRRRRRRSRPPRRSRSSRPSRRRRRPSSSSRPPPRPPSSSRRSPPRRRSSSP"
                     "PRSPPRSPRRRRSSSSSSPPPPSRPSRPSRPSRPSRPSRPSRPSRPSRPSRPSRPPSPRPRSRS",
                     {117, 120, 32, 115, 116, 118, 119, 122, 3, 33, 34, 35, 36, 37, 38, 39, 114,
                      121, 149, 150, 0, 1, 2, 4, 40, 41, 42, 113, 123, 125, 127, 148, 151, 152,
                      154, 157, 5, 6, 9, 43, 44, 112, 124, 126, 153, 155, 156, 159, 7, 8, 45,
                      111, 128, 132, 158, 165, 246, 10, 12, 15, 46, 110, 129, 130, 131, 134, 135, 160,
                      161, 162, 163, 164, 170, 180, 181, 245, 11, 13, 14, 17, 19, 20, 22, 24, 47,
                      109, 133, 166, 167, 168, 169, 182, 244, 16, 18, 21, 23, 25, 28, 29, 30, 31,
                      48, 108, 136, 137, 171, 172, 173, 175, 176, 183, 184, 243, 26, 27, 49, 107, 138,
                      139, 141, 142, 143, 144, 145, 146, 174, 185, 186, 187, 242, 50, 51, 106, 140, 147,
                      177, 178, 179, 188, 189, 190, 241, 52, 105, 191, 192, 240, 53, 54, 104, 193, 239,
                      55, 103, 194, 238, 56, 102, 195, 196, 237, 57, 101, 197, 236, 58, 100, 198, 235,
                      59, 99, 199, 234, 60, 98, 200, 201, 202, 203, 233, 61, 97, 204, 205, 206, 207,
                      208, 209, 232, 62, 96, 210, 211, 212, 213, 231, 63, 64, 95, 230, 65, 66, 94,
                      229, 67, 93, 228, 68, 92, 227, 69, 91, 226, 70, 90, 225, 71, 89, 224, 72,
                      73, 88, 223, 74, 87, 222, 75, 76, 86, 221, 77, 78, 79, 85, 220, 84, 219,
                      83, 218, 82, 217, 248, 81, 216, 247, 249, 251, 80, 215, 250, 252, 254, 214, 253,
                      255}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// An independent reference of the sort, kept deliberately plain: runs as (start, length)
// pairs, merges into fresh vectors, insertion by shifting. It makes the same comparisons in
// the same roles as the sort must, and nothing else.
namespace reference {

std::size_t minimumRun(std::size_t n) {
    bool anyShiftedOut = false;
    while (n >= 64) {
        anyShiftedOut = anyShiftedOut || (n & 1) != 0;
        n >>= 1;
    }
    return n + (anyShiftedOut ? 1 : 0);
}

// Inserts each element of [next, to) into the sorted [from, next).
template <typename T, typename Before>
void insert(std::vector<T>& a, std::size_t from, std::size_t next, std::size_t to, Before before) {
    for (; next < to; ++next) {
        const T moving = a[next];
        std::size_t hole = next;
        for (; hole > from && before(moving, a[hole - 1]); --hole) a[hole] = a[hole - 1];
        a[hole] = moving;
    }
}

// The low run buffered: from the front, a high element goes first only when it belongs
// before the buffered one.
template <typename T, typename Before>
std::vector<T> mergedForward(const std::vector<T>& low, const std::vector<T>& high, Before before) {
    std::vector<T> out;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < low.size() && j < high.size()) out.push_back(before(high[j], low[i]) ? high[j++] : low[i++]);
    out.insert(out.end(), low.begin() + static_cast<std::ptrdiff_t>(i), low.end());
    out.insert(out.end(), high.begin() + static_cast<std::ptrdiff_t>(j), high.end());
    return out;
}

// The high run buffered: from the back, a low element goes last only when the buffered
// one belongs before it.
template <typename T, typename Before>
std::vector<T> mergedBackward(const std::vector<T>& low, const std::vector<T>& high, Before before) {
    std::vector<T> reversed;
    std::size_t i = low.size();
    std::size_t j = high.size();
    while (i > 0 && j > 0) reversed.push_back(before(high[j - 1], low[i - 1]) ? low[--i] : high[--j]);
    while (j > 0) reversed.push_back(high[--j]);
    while (i > 0) reversed.push_back(low[--i]);
    return {reversed.rbegin(), reversed.rend()};
}

template <typename T, typename Before>
class Sorter {
public:
    Sorter(std::vector<T>& a, Before before) : a_(a), before_(before) {}

    void sort() {
        const std::size_t n = a_.size();
        const std::size_t minimum = minimumRun(n);
        if (n <= minimum) {
            insert(a_, 0, std::min<std::size_t>(1, n), n, before_);
            return;
        }
        for (std::size_t start = 0; start < n;) {
            std::size_t length = naturalRun(start);
            if (start + length < n && length < minimum) {
                const std::size_t extended = std::min(n - start, minimum);
                insert(a_, start, start + length, start + extended, before_);
                length = extended;
            }
            runs_.emplace_back(start, length);
            while (mergeOnce()) {
            }
            start += length;
        }
        while (runs_.size() > 1) mergeAt(runs_.size() - 2);
    }

private:
    std::size_t naturalRun(std::size_t start) {
        if (start + 1 == a_.size()) return 1;
        const bool descending = before_(a_[start + 1], a_[start]);
        std::size_t end = start + 2;
        while (end < a_.size() && before_(a_[end], a_[end - 1]) == descending) ++end;
        if (descending) {
            const auto at = [&](std::size_t i) { return a_.begin() + static_cast<std::ptrdiff_t>(i); };
            std::reverse(at(start), at(end));
        }
        return end - start;
    }

    bool mergeOnce() {
        const std::size_t k = runs_.size();
        const auto fromTop = [&](std::size_t depth) { return runs_[k - 1 - depth].second; };
        if (k < 2) return false;
        if ((k >= 4 && fromTop(3) <= fromTop(2) + fromTop(1)) || (k >= 3 && fromTop(2) <= fromTop(1) + fromTop(0))) {
            mergeAt(fromTop(2) < fromTop(0) ? k - 3 : k - 2);
            return true;
        }
        if (fromTop(1) <= fromTop(0)) {
            mergeAt(k - 2);
            return true;
        }
        return false;
    }

    // Merges run `index` with the run after it.
    void mergeAt(std::size_t index) {
        const std::size_t start = runs_[index].first;
        const std::size_t lowLength = runs_[index].second;
        const std::size_t highLength = runs_[index + 1].second;
        const auto at = [&](std::size_t offset) { return a_.begin() + static_cast<std::ptrdiff_t>(start + offset); };
        const std::vector<T> low(at(0), at(lowLength));
        const std::vector<T> high(at(lowLength), at(lowLength + highLength));
        const auto merged =
            lowLength < highLength ? mergedForward(low, high, before_) : mergedBackward(low, high, before_);
        std::copy(merged.begin(), merged.end(), at(0));
        runs_[index].second += highLength;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }

    std::vector<T>& a_;
    Before before_;
    std::vector<std::pair<std::size_t, std::size_t>> runs_;
};

template <typename T, typename Before>
std::vector<T> sorted(std::vector<T> a, Before before) {
    Sorter<T, Before>(a, before).sort();
    return a;
}

}  // namespace reference

// Hands laid out as natural runs of random lengths (some far longer than the minimum run,
// some a few items) in both directions, so that every rule of the run stack and both merge
// directions come up on the way.
std::string handsInRuns(std::mt19937& random, std::size_t n) {
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<std::size_t> shortRun(1, 8);
    std::uniform_int_distribution<std::size_t> longRun(20, 120);
    std::uniform_int_distribution<int> anyHand(0, 2);
    std::string shapes;
    while (shapes.size() < n) {
        const std::size_t length = coin(random) != 0 ? shortRun(random) : longRun(random);
        const bool descending = coin(random) != 0;
        shapes.push_back("RPS"[anyHand(random)]);
        for (std::size_t i = 1; i < length; ++i) {
            const char last = shapes.back();
            if (descending) {
                shapes.push_back(handBeating(last));
            } else {
                shapes.push_back(coin(random) != 0 ? last : handBeatenBy(last));
            }
        }
    }
    shapes.resize(n);
    return shapes;
}

TEST(StableSort, MatchesTheReferenceOnCircularOrders) {
    std::mt19937 random(7);
    for (std::size_t n :
         {2u, 63u, 64u, 65u, 96u, 127u, 128u, 129u, 200u, 256u, 300u, 511u, 777u, 1000u, 2048u, 3001u}) {
        for (int round = 0; round < 20; ++round) {
            const auto input = hands(handsInRuns(random, n));
            auto sorted = input;
            stableSort(sorted, beats);
            ASSERT_EQ(positions(sorted), positions(reference::sorted(input, beats))) << n << " hands, round " << round;
        }
    }
}

// A vertical span like a fragment box's, in whole units: `later` belongs before `earlier`
// when it starts higher, unless it reaches over the middle of `earlier` (then they share
// a row). Not transitive, and not symmetric in its roles.
struct Span {
    int bottom;
    int top;
    int position;
};

bool readsFirst(const Span& later, const Span& earlier) {
    const int doubledMiddle = earlier.bottom + earlier.top;
    const bool sameRow = 2 * later.bottom <= doubledMiddle && doubledMiddle <= 2 * later.top;
    return !sameRow && later.bottom > earlier.bottom;
}

std::vector<int> positions(const std::vector<Span>& sorted) {
    std::vector<int> result;
    for (const Span& span : sorted) result.push_back(span.position);
    return result;
}

TEST(StableSort, MatchesTheReferenceOnOverlappingSpans) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> bottom(0, 400);
    std::uniform_int_distribution<int> height(1, 60);
    for (std::size_t n : {63u, 64u, 65u, 100u, 128u, 129u, 300u, 1000u}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<Span> input;
            for (std::size_t i = 0; i < n; ++i) {
                const int b = bottom(random);
                input.push_back({b, b + height(random), static_cast<int>(i)});
            }
            auto sorted = input;
            stableSort(sorted, readsFirst);
            ASSERT_EQ(positions(sorted), positions(reference::sorted(input, readsFirst)))
                << n << " spans, round " << round;
        }
    }
}

}  // namespace
}  // namespace corvane::pipeline
