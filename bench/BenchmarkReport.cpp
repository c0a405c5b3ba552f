/*
 * Prints the benchmark's results: a table with one row per image and total rows beneath, the texts
 * of readings that went wrong, and the verdicts on the targets. Image and total rows are both
 * brought into a Row, so one printer formats them, deriving rates and time ratios only as it
 * prints. The listing of misreadings works from the measurements themselves and judges them by the
 * error limit for the image's pixel size.
 */
#include "bench/BenchmarkReport.h"

#include "bench/FigureFormatting.h"

#include <algorithm>
#include <functional>
#include <iomanip>

namespace corvane::bench {
namespace {

using Check = std::function<bool(const ImageMeasurement&)>;

// Errors and times are kept unformatted, so the same fields can hold one image or a sum; `size`
// and `note` stay empty in a total.
struct Row {
    std::string name;
    std::string size;
    std::size_t length = 0;
    CharacterErrors older, newer, command;
    double olderMs = 0, newerMs = 0, commandMs = 0;
    std::string note;
};

// Joins the remarks with "; ": an older reading that recovered and a command-line reading without
// text give "older: recovered; CLI: no text".
std::string notes(const ImageMeasurement& m) {
    const std::pair<const char*, const ReadingFigures*> readers[]{
        {"older", &m.older}, {"newer", &m.newer}, {"CLI", &m.command}};
    std::string text;
    for (const auto& [reader, figures] : readers) {
        // A reading that needed the recovery loop, or found nothing, is worth a look.
        const bool worth = figures->failed || figures->note == "recovered" || figures->note == "no text";
        if (worth) text += (text.empty() ? "" : "; ") + std::string(reader) + ": " + figures->note;
    }
    return text;
}

Row imageRow(const ImageMeasurement& m) {
    return {m.name,
            m.pixelSize ? std::to_string(*m.pixelSize) : "?",
            m.older.errors.expectedLength,
            m.older.errors,
            m.newer.errors,
            m.command.errors,
            m.older.milliseconds,
            m.newer.milliseconds,
            m.command.milliseconds,
            notes(m)};
}

// Times are summed before they are compared: 10 and 300 ms against 100 and 200 ms set 310 against
// 300, so slow images weigh more in the ratio.
Row totalRow(const std::vector<ImageMeasurement>& measurements, const std::string& name, const Check& select) {
    Row row{name, "", 0, {}, {}, {}, 0, 0, 0, {}};
    for (const auto& m : measurements) {
        if (!select(m)) continue;
        row.older += m.older.errors;
        row.newer += m.newer.errors;
        row.command += m.command.errors;
        row.olderMs += m.older.milliseconds;
        row.newerMs += m.newer.milliseconds;
        row.commandMs += m.command.milliseconds;
    }
    // Taken from the summed errors, so it must follow the loop.
    row.length = row.older.expectedLength;
    return row;
}

void printRow(std::ostream& out, const Row& row, int nameWidth) {
    out << std::left << std::setw(nameWidth) << row.name << std::right << std::setw(4) << row.size << std::setw(7)
        << row.length << " |" << std::setw(9) << percent(row.older.rate()) << std::setw(9)
        << percent(row.newer.rate()) << std::setw(9) << percent(row.command.rate()) << " |" << std::setw(9)
        << oneDecimal(row.olderMs) << std::setw(9) << oneDecimal(row.newerMs) << std::setw(9)
        << oneDecimal(row.commandMs) << " |" << std::setw(7) << ratio(timeRatio(row.olderMs, row.commandMs))
        << std::setw(7) << ratio(timeRatio(row.newerMs, row.commandMs)) << (row.note.empty() ? "" : "  ")
        << row.note << '\n';
}

void printHeader(std::ostream& out, int nameWidth) {
    out << std::left << std::setw(nameWidth) << "image" << std::right << std::setw(4) << "px" << std::setw(7)
        << "chars" << " |" << std::setw(27) << "character error rate" << " |" << std::setw(27)
        << "warm time (ms)" << " |" << std::setw(14) << "time / CLI" << '\n';
    // nameWidth + 11 spans the name, the 4-wide size and the 7-wide length, which need no second
    // heading.
    out << std::setw(nameWidth + 11) << "" << " |" << std::setw(9) << "older" << std::setw(9) << "newer"
        << std::setw(9) << "CLI" << " |" << std::setw(9) << "older" << std::setw(9) << "newer" << std::setw(9)
        << "CLI" << " |" << std::setw(7) << "older" << std::setw(7) << "newer" << '\n';
}

// A rate equal to the limit still passes; a failed reading counts as over it whatever its rate.
bool overLimit(const ImageMeasurement& m, const ReadingFigures& figures) {
    return figures.failed || figures.errors.rate() > characterErrorRateLimit(m.pixelSize);
}

void printText(std::ostream& out, const std::string& label, const std::string& text) {
    out << "  " << label << ":\n";
    std::string indented = "    " + text;
    // The search resumes 5 characters on, just past the line break and four spaces put in.
    // Resuming at the same place would find that line break again without end, and going further
    // would miss the second of two adjacent line breaks.
    for (std::size_t at = indented.find('\n'); at != std::string::npos; at = indented.find('\n', at + 5)) {
        indented.replace(at, 1, "\n    ");
    }
    out << indented << '\n';
}

void printReading(std::ostream& out, const std::string& reader, const ReadingFigures& figures) {
    const std::string label = reader + ", " + percent(figures.errors.rate()) +
                              (figures.failed ? ", " + figures.note : std::string());
    printText(out, label, figures.text);
}

}  // namespace

void printMeasurementTable(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    int nameWidth = 16;
    for (const auto& m : measurements) nameWidth = std::max(nameWidth, static_cast<int>(m.name.size()) + 1);
    printHeader(out, nameWidth);
    for (const auto& m : measurements) printRow(out, imageRow(m), nameWidth);
    out << std::string(static_cast<std::size_t>(nameWidth) + 84, '-') << '\n';
    // Images of unknown pixel size fall in neither size group and count only in the overall row.
    const std::vector<std::pair<std::string, Check>> groups{
        {"overall", [](const ImageMeasurement&) { return true; }},
        {"below 13 px", [](const ImageMeasurement& m) { return m.pixelSize && *m.pixelSize < 13; }},
        {"13 px and above", [](const ImageMeasurement& m) { return m.pixelSize && *m.pixelSize >= 13; }},
    };
    for (const auto& [name, select] : groups) {
        // A group without images gets no row; with no measurements at all even the overall row is
        // left out.
        if (std::any_of(measurements.begin(), measurements.end(), select)) {
            printRow(out, totalRow(measurements, name, select), nameWidth);
        }
    }
}

void printMisreadings(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    const bool any = std::any_of(measurements.begin(), measurements.end(),
                                 [](const auto& m) { return overLimit(m, m.older) || overLimit(m, m.newer); });
    if (!any) out << "none\n";
    for (const auto& m : measurements) {
        if (!overLimit(m, m.older) && !overLimit(m, m.newer)) continue;
        out << m.name << '\n';
        printText(out, "expected", m.expectedText);
        if (overLimit(m, m.older)) printReading(out, "older request", m.older);
        if (overLimit(m, m.newer)) printReading(out, "newer request", m.newer);
        // Shown for comparison: the command-line reading's own errors do not bring an image into
        // this list.
        printReading(out, "CLI", m.command);
    }
}

void printTargets(std::ostream& out, const std::vector<TargetVerdict>& verdicts) {
    for (const auto& verdict : verdicts) {
        // The three states are padded to six characters so that the targets line up.
        const char* state = verdict.state == TargetVerdict::State::met      ? "met   "
                            : verdict.state == TargetVerdict::State::missed ? "missed"
                                                                            : "n/a   ";
        out << state << "  " << verdict.target << "\n      " << verdict.figures << '\n';
    }
}

}  // namespace corvane::bench
