#pragma once

#include "bench/ImageMeasurement.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

// The three readers of an image, in the order the figures list them.
enum class Reader : std::size_t { older, newer, command };
inline constexpr std::array<Reader, 3> kReaders{Reader::older, Reader::newer, Reader::command};
inline constexpr std::array<Reader, 2> kOurReaders{Reader::older, Reader::newer};

std::string readerName(Reader reader);  // "older", "newer", "CLI"
const ReadingFigures& figuresOf(const ImageMeasurement& measurement, Reader reader);

// The figures of a group of images summed per reader. The laid-out texts exist for our
// readers only.
struct ReadingTotals {
    std::size_t images = 0;
    std::array<CharacterErrors, 3> exact{};
    std::array<CharacterErrors, 3> folded{};
    std::array<SpecialCharacterErrors, 3> special{};
    std::array<CharacterErrors, 2> withLineBreaks{};
    std::array<CharacterErrors, 2> joined{};
    std::array<double, 3> milliseconds{};

    void add(const ImageMeasurement& measurement);
};

using ImageFilter = std::function<bool(const ImageMeasurement&)>;

ReadingTotals totalsOf(const std::vector<ImageMeasurement>& measurements, const ImageFilter& select);

// The totals per kind of screen (screenKind of each image's name), by kind name.
std::map<std::string, ReadingTotals> totalsByKind(const std::vector<ImageMeasurement>& measurements);

}  // namespace corvane::bench
