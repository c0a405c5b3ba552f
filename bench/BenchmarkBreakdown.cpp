/*
 * Prints fixed-width tables that split the benchmark's measurements by image, kind, special
 * character and reading stage. The error tables go through ReadingTotals: measurements are added
 * up first and the rates taken from the totals at printing, so a single image and a whole group
 * share one row printer. The stage table works on the timing figures directly. Header and row
 * functions each spell out their column widths, so a change to one needs the matching change in
 * the other.
 */
#include "bench/BenchmarkBreakdown.h"

#include "bench/FigureFormatting.h"
#include "bench/ReadingStages.h"
#include "bench/ReadingTotals.h"

#include <algorithm>
#include <iomanip>
#include <string>

namespace corvane::bench {
namespace {

// Arrays of per-reader figures are indexed by the enumerator's value, so the readers must number
// from 0, and those in kOurReaders must be 0 and 1 because the layout arrays hold two entries.
std::size_t at(Reader reader) { return static_cast<std::size_t>(reader); }

// One more than the longest name in bytes, which leaves a space before the next column: a 20-byte
// name gives 21, and 16 is the least.
int nameWidth(const std::vector<ImageMeasurement>& measurements) {
    int width = 16;
    for (const auto& m : measurements) width = std::max(width, static_cast<int>(m.name.size()) + 1);
    return width;
}

void printRates(std::ostream& out, const std::array<CharacterErrors, 3>& rates) {
    out << " |";
    for (Reader reader : kReaders) out << std::setw(9) << percent(rates[at(reader)].rate());
}

void printLayout(std::ostream& out, const std::array<CharacterErrors, 2>& rates) {
    out << " |";
    for (Reader reader : kOurReaders) out << std::setw(9) << percent(rates[at(reader)].rate());
}

// The length and the count of expected specials are taken from entry 0 alone and stand for the
// whole row. `exact` has to match the flag given to printHeader, or the columns shift.
void printRow(std::ostream& out, const std::string& name, int width, const ReadingTotals& totals, bool exact) {
    out << std::left << std::setw(width) << name << std::right << std::setw(7) << totals.folded[0].expectedLength;
    if (exact) printRates(out, totals.exact);
    printRates(out, totals.folded);
    out << " |";
    for (Reader reader : kReaders) out << std::setw(6) << totals.special[at(reader)].missedTotal();
    out << " /" << std::setw(5) << totals.special[0].expectedTotal();
    printLayout(out, totals.withLineBreaks);
    printLayout(out, totals.joined);
    out << '\n';
}

void printHeader(std::ostream& out, const std::string& first, int width, bool exact) {
    out << std::left << std::setw(width) << first << std::right << std::setw(7) << "chars";
    if (exact) out << " |" << std::setw(27) << "exact error rate";
    out << " |" << std::setw(27) << "folded error rate" << " |" << std::setw(24) << "specials missed"
        << " |" << std::setw(18) << "layout, lines" << " |" << std::setw(18) << "layout, joined" << '\n';
    // Skips the name and the 7-wide length column, so the reader names start under the group
    // titles.
    out << std::setw(width + 7) << "";
    const auto readers = [&] {
        out << " |";
        for (Reader reader : kReaders) out << std::setw(9) << readerName(reader);
    };
    if (exact) readers();
    readers();
    out << " |";
    for (Reader reader : kReaders) out << std::setw(6) << readerName(reader);
    out << " /" << std::setw(5) << "of";
    for (int twice = 0; twice < 2; ++twice) {
        out << " |";
        for (Reader reader : kOurReaders) out << std::setw(9) << readerName(reader);
    }
    out << '\n';
}

std::string stageFigure(const std::optional<double>& milliseconds) {
    return milliseconds ? oneDecimal(*milliseconds) : "-";
}

void printStageHeader(std::ostream& out, int width) {
    out << std::left << std::setw(width) << "image" << std::right;
    for (const auto& stage : readingStages()) out << std::setw(14) << stage.name;
    out << std::setw(14) << "reading" << '\n';
}

// `stages` may be shorter than readingStages(), or empty; the missing places print a dash, so the
// last column stays in line.
void printStageRow(std::ostream& out, const std::string& name, int width,
                   const std::vector<std::optional<double>>& stages, double milliseconds) {
    out << std::left << std::setw(width) << name << std::right;
    for (std::size_t stage = 0; stage < readingStages().size(); ++stage) {
        out << std::setw(14) << stageFigure(stage < stages.size() ? stages[stage] : std::nullopt);
    }
    out << std::setw(14) << oneDecimal(milliseconds) << '\n';
}

// Per stage, the sum over the images that traced it.
std::vector<std::optional<double>> summedStages(const std::vector<ImageMeasurement>& measurements, Reader reader) {
    std::vector<std::optional<double>> sums(readingStages().size());
    for (const auto& m : measurements) {
        const auto& stages = figuresOf(m, reader).stages;
        for (std::size_t stage = 0; stage < stages.size() && stage < sums.size(); ++stage) {
            // A stage stays empty until some image traces it, so an untraced stage prints a dash
            // and not 0. With 4 ms in one image and no trace in another the sum is 4, while the
            // whole-reading total still counts both images.
            if (stages[stage]) sums[stage] = sums[stage].value_or(0) + *stages[stage];
        }
    }
    return sums;
}

}  // namespace

void printStageBreakdown(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    const int width = nameWidth(measurements);
    printStageHeader(out, width);
    for (const auto& m : measurements) printStageRow(out, m.name, width, m.newer.stages, m.newer.milliseconds);
    for (Reader reader : kOurReaders) {
        double total = 0;
        for (const auto& m : measurements) total += figuresOf(m, reader).milliseconds;
        printStageRow(out, "all images, " + readerName(reader), width, summedStages(measurements, reader), total);
    }
}

void printImageBreakdown(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    const int width = nameWidth(measurements);
    printHeader(out, "image", width, false);
    for (const auto& m : measurements) {
        ReadingTotals image;
        image.add(m);
        printRow(out, m.name, width, image, false);
    }
}

void printKindBreakdown(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    // setw only pads, so a kind whose label with its image count passes 16 characters pushes its
    // row to the right without being cut.
    const int width = 16;
    printHeader(out, "kind (images)", width, true);
    for (const auto& [kind, totals] : totalsByKind(measurements)) {
        printRow(out, kind + " (" + std::to_string(totals.images) + ")", width, totals, true);
    }
    printRow(out, "overall", width, totalsOf(measurements, [](const ImageMeasurement&) { return true; }), true);
}

void printSpecialCharacters(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    const auto totals = totalsOf(measurements, [](const ImageMeasurement&) { return true; });
    out << std::left << std::setw(12) << "character" << std::right << std::setw(9) << "expected" << " |"
        << std::setw(9) << "missed by" << '\n'
        << std::setw(21) << "" << " |";
    for (Reader reader : kReaders) out << std::setw(9) << readerName(reader);
    out << '\n';
    for (std::size_t kind = 0; kind < kSpecialKinds; ++kind) {
        // The loop index serves as both enumerator and array index, which needs SpecialKind to run
        // from 0 to kSpecialKinds - 1 without gaps.
        out << std::left << std::setw(12) << specialKindName(static_cast<SpecialKind>(kind)) << std::right
            << std::setw(9) << totals.special[0].expected[kind] << " |";
        for (Reader reader : kReaders) out << std::setw(9) << totals.special[at(reader)].missed[kind];
        out << '\n';
    }
}

}  // namespace corvane::bench
