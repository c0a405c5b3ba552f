/*
 * Sums the figures of many images per reader, over a chosen subset or per kind of screen. The sums
 * are made in ReadingTotals::add, while totalsOf and totalsByKind decide which images reach which
 * totals. The arrays are indexed by the Reader value, so the order of that enum and the array
 * sizes belong together.
 */
#include "bench/ReadingTotals.h"

#include "bench/ScreenKind.h"

namespace corvane::bench {

std::string readerName(Reader reader) {
    switch (reader) {
        case Reader::older: return "older";
        case Reader::newer: return "newer";
        case Reader::command: return "CLI";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const ReadingFigures& figuresOf(const ImageMeasurement& measurement, Reader reader) {
    switch (reader) {
        case Reader::older: return measurement.older;
        case Reader::newer: return measurement.newer;
        case Reader::command: return measurement.command;
    }
    return measurement.command;
}

void ReadingTotals::add(const ImageMeasurement& measurement) {
    ++images;
    for (Reader reader : kReaders) {
        const auto index = static_cast<std::size_t>(reader);
        const ReadingFigures& figures = figuresOf(measurement, reader);
        exact[index] += figures.errors;
        folded[index] += figures.folded;
        special[index] += figures.special;
        // Adds up one median per image, not the single readings behind it.
        milliseconds[index] += figures.milliseconds;
        // The command line has index 2, past the end of these two-element arrays.
        if (index < withLineBreaks.size()) {
            if (figures.withLineBreaks) withLineBreaks[index] += *figures.withLineBreaks;
            if (figures.joined) joined[index] += *figures.joined;
        }
    }
}

ReadingTotals totalsOf(const std::vector<ImageMeasurement>& measurements, const ImageFilter& select) {
    ReadingTotals totals;
    for (const auto& measurement : measurements) {
        if (select(measurement)) totals.add(measurement);
    }
    return totals;
}

std::map<std::string, ReadingTotals> totalsByKind(const std::vector<ImageMeasurement>& measurements) {
    std::map<std::string, ReadingTotals> kinds;
    // operator[] starts a kind at zero on its first image, so a kind without images has no entry.
    for (const auto& measurement : measurements) kinds[screenKind(measurement.name)].add(measurement);
    return kinds;
}

}  // namespace corvane::bench
