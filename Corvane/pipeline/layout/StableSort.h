#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace corvane::pipeline {

// The stable sort of the reading order: insertion sort for short arrays, Timsort
// (natural runs, a minimum run length, a run stack with merge invariants and a buffer of
// half the array) for longer ones.
//
// The reading-order comparator is not a strict weak ordering, so which pairs get compared,
// and in which roles, decides the result. Everything below is therefore written out
// exactly, and std::stable_sort must not stand in for it. In every comparison the first
// argument is the element that stands later in the array.
namespace stable_sort_detail {

struct Run {
    std::size_t start;
    std::size_t end;
    std::size_t length() const { return end - start; }
};

// n itself below 64; otherwise n shifted right until six significant bits remain, plus
// one when any shifted-out bit was set.
inline std::size_t minimumRunLength(std::size_t n) {
    constexpr std::size_t bitsToUse = 6;
    if (n < (std::size_t{1} << bitsToUse)) return n;
    const std::size_t offset = std::bit_width(n) - bitsToUse;
    const std::size_t mask = (std::size_t{1} << offset) - 1;
    return (n >> offset) + ((n & mask) == 0 ? 0 : 1);
}

// Sorts [start, end) given that [start, sortedEnd) is sorted: each further element moves
// left while it compares before its left neighbour.
template <typename T, typename Compare>
void insertionSort(std::vector<T>& items, std::size_t start, std::size_t sortedEnd, std::size_t end,
                   Compare& inIncreasingOrder) {
    for (; sortedEnd < end; ++sortedEnd) {
        for (std::size_t i = sortedEnd; i > start && inIncreasingOrder(items[i], items[i - 1]); --i) {
            std::swap(items[i], items[i - 1]);
        }
    }
}

// The end of the natural run that begins at `start`, and whether it descends (every
// element compares before its left neighbour).
template <typename T, typename Compare>
std::pair<std::size_t, bool> findNextRun(const std::vector<T>& items, std::size_t start,
                                         Compare& inIncreasingOrder) {
    std::size_t current = start + 1;
    if (current >= items.size()) return {current, false};
    const bool descending = inIncreasingOrder(items[current], items[start]);
    do {
        ++current;
    } while (current < items.size() && descending == inIncreasingOrder(items[current], items[current - 1]));
    return {current, descending};
}

// Merges the adjacent sorted ranges [low, mid) and [mid, high), moving the shorter side
// (the low one only when strictly shorter) into `buffer`. Ties keep the low side first.
template <typename T, typename Compare>
void merge(std::vector<T>& items, std::size_t low, std::size_t mid, std::size_t high, std::vector<T>& buffer,
           Compare& inIncreasingOrder) {
    buffer.clear();
    if (mid - low < high - mid) {
        std::move(items.begin() + static_cast<std::ptrdiff_t>(low), items.begin() + static_cast<std::ptrdiff_t>(mid),
                  std::back_inserter(buffer));
        std::size_t taken = 0;
        std::size_t source = mid;
        std::size_t destination = low;
        while (taken < buffer.size() && source < high) {
            if (inIncreasingOrder(items[source], buffer[taken])) {
                items[destination++] = std::move(items[source++]);
            } else {
                items[destination++] = std::move(buffer[taken++]);
            }
        }
        while (taken < buffer.size()) items[destination++] = std::move(buffer[taken++]);
        return;
    }
    std::move(items.begin() + static_cast<std::ptrdiff_t>(mid), items.begin() + static_cast<std::ptrdiff_t>(high),
              std::back_inserter(buffer));
    std::size_t remaining = buffer.size();
    std::size_t source = mid;
    std::size_t destination = high;
    while (remaining > 0 && source > low) {
        if (inIncreasingOrder(buffer[remaining - 1], items[source - 1])) {
            items[--destination] = std::move(items[--source]);
        } else {
            items[--destination] = std::move(buffer[--remaining]);
        }
    }
    while (remaining > 0) items[--destination] = std::move(buffer[--remaining]);
}

// Merges the run at `index` into the one below it.
template <typename T, typename Compare>
void mergeRuns(std::vector<T>& items, std::vector<Run>& runs, std::size_t index, std::vector<T>& buffer,
               Compare& inIncreasingOrder) {
    merge(items, runs[index - 1].start, runs[index].start, runs[index].end, buffer, inIncreasingOrder);
    runs[index - 1].end = runs[index].end;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(index));
}

// The run at which to merge next (it merges into the one below it), or none while the
// stack's invariants hold. With Z the top run and Y, X, W below it: W > X + Y, X > Y + Z
// and Y > Z.
inline std::size_t runToMerge(const std::vector<Run>& runs) {
    if (runs.size() < 2) return 0;
    std::size_t last = runs.size() - 1;
    const auto length = [&](std::size_t i) { return runs[i].length(); };
    const bool wBroken = last >= 3 && length(last - 3) <= length(last - 2) + length(last - 1);
    const bool xBroken = last >= 2 && length(last - 2) <= length(last - 1) + length(last);
    if (wBroken || xBroken) return length(last - 2) < length(last) ? last - 1 : last;
    return length(last - 1) <= length(last) ? last : 0;
}

template <typename T, typename Compare>
void timsort(std::vector<T>& items, std::size_t minRun, Compare& inIncreasingOrder) {
    std::vector<T> buffer;
    buffer.reserve(items.size() / 2);
    std::vector<Run> runs;
    for (std::size_t start = 0; start < items.size();) {
        auto [end, descending] = findNextRun(items, start, inIncreasingOrder);
        if (descending) {
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(start),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
        }
        if (end < items.size() && end - start < minRun) {
            const std::size_t extended = std::min(items.size(), start + minRun);
            insertionSort(items, start, end, extended, inIncreasingOrder);
            end = extended;
        }
        runs.push_back({start, end});
        while (const std::size_t index = runToMerge(runs)) mergeRuns(items, runs, index, buffer, inIncreasingOrder);
        start = end;
    }
    while (runs.size() > 1) mergeRuns(items, runs, runs.size() - 1, buffer, inIncreasingOrder);
}

}  // namespace stable_sort_detail

// Sorts `items` so that no element stands after one it compares before:
// inIncreasingOrder(a, b) is true when a belongs before b.
template <typename T, typename Compare>
void stableSort(std::vector<T>& items, Compare inIncreasingOrder) {
    const std::size_t n = items.size();
    if (n < 2) return;
    const std::size_t minRun = stable_sort_detail::minimumRunLength(n);
    if (n <= minRun) {
        stable_sort_detail::insertionSort(items, 0, 1, n, inIncreasingOrder);
        return;
    }
    stable_sort_detail::timsort(items, minRun, inIncreasingOrder);
}

}  // namespace corvane::pipeline
