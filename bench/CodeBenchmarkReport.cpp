/*
 * Formats the measurements as text: a table with a row per image and totals, a list of reading
 * faults, and the target verdicts. Image rows and total rows share one path, because rowFigures
 * turns a measurement into figures that can be added up and printRow prints either kind. The
 * printers only write to the stream they are given and take no readings themselves.
 */
#include "bench/CodeBenchmarkReport.h"

#include "bench/CodeBenchmarkTargets.h"
#include "bench/CodeImage.h"
#include "bench/FigureFormatting.h"

#include <algorithm>
#include <functional>
#include <iomanip>

namespace corvane::bench {
namespace {

// The column widths must agree with printHeader, where a heading over two columns takes their sum:
// 15 for 7 + 8, 18 for 9 + 9.
void printRow(std::ostream& out, const std::string& name, const CodeRowFigures& row, int nameWidth) {
    out << std::left << std::setw(nameWidth) << name << std::right << std::setw(6) << row.ours.expected << " |"
        << std::setw(7) << row.ours.found << std::setw(8) << row.zbar.found << " |" << std::setw(7) << row.ours.right
        << std::setw(8) << row.zbar.right << " |" << std::setw(9) << oneDecimal(row.oursMilliseconds) << std::setw(9)
        << oneDecimal(row.zbarMilliseconds) << " |" << std::setw(8) << ratio(row.timeRatio()) << '\n';
}

void printHeader(std::ostream& out, int nameWidth) {
    out << std::left << std::setw(nameWidth) << "image" << std::right << std::setw(6) << "codes" << " |"
        << std::setw(15) << "codes found" << " |" << std::setw(15) << "payloads right" << " |" << std::setw(18)
        << "time (ms)" << " |" << std::setw(8) << "time /" << '\n';
    out << std::setw(nameWidth + 6) << "" << " |" << std::setw(7) << "ours" << std::setw(8) << "zbarimg" << " |"
        << std::setw(7) << "ours" << std::setw(8) << "zbarimg" << " |" << std::setw(9) << "ours" << std::setw(9)
        << "zbarimg" << " |" << std::setw(8) << "zbarimg" << '\n';
}

// The payload's first bytes and "...", cut between two UTF-8 sequences, when it is long.
std::string shortened(const std::string& payload) {
    constexpr std::size_t kShownLength = 40;
    if (payload.size() <= kShownLength) return payload;
    // payload[end] is the first byte left out. If it continues a UTF-8 sequence, the cut moves
    // back to that sequence's lead byte: with 39 ASCII bytes and then a two-byte letter, byte 40
    // is a continuation, so 39 bytes are kept.
    std::size_t end = kShownLength;
    while (end > 0 && (static_cast<unsigned char>(payload[end]) & 0xC0) == 0x80) --end;
    return payload.substr(0, end) + "...";
}

// Payloads in quotes; long ones only named by their start when `shorten`.
std::string quotedList(const std::vector<std::string>& payloads, bool shorten) {
    std::string text;
    for (const auto& payload : payloads) {
        text += (text.empty() ? "\"" : ", \"") + (shorten ? shortened(payload) : payload) + "\"";
    }
    return text;
}

// What the reader got wrong on the image, or "" when it read it exactly.
std::string readingFaults(const std::vector<std::string>& expected, const CodeReading& reading) {
    // A failed reading has no payloads, so the note stands in for a list that would name every
    // expected one as missed.
    if (reading.failed) return reading.note;
    std::vector<std::string> reported;
    std::size_t withoutText = 0;
    for (const auto& payload : reading.payloads) {
        // A code found without text cannot be compared with an expected payload, so it is counted
        // apart.
        if (payload) reported.push_back(*payload);
        else ++withoutText;
    }
    // Compared both ways, so a misread code shows up twice: expecting "A1" and reading "A7" gives
    // a missed "A1" and a read "A7".
    const auto missed = payloadsBeyond(expected, reported);
    const auto unexpected = payloadsBeyond(reported, expected);
    std::string text;
    if (!missed.empty()) text += "missed " + quotedList(missed, true);
    if (!unexpected.empty()) text += (text.empty() ? "" : "; ") + std::string("read ") + quotedList(unexpected, false);
    if (withoutText > 0) {
        text += (text.empty() ? "" : "; ") + std::to_string(withoutText) + " code(s) without a text payload";
    }
    return text;
}

}  // namespace

// The qualifier is needed because the member of the same name hides the free function.
double CodeRowFigures::timeRatio() const { return bench::timeRatio(oursMilliseconds, zbarMilliseconds); }

CodeRowFigures& CodeRowFigures::operator+=(const CodeRowFigures& other) {
    ours += other.ours;
    zbar += other.zbar;
    // Times are summed and the ratio is taken from the sums, so slow images weigh more. 10 ms
    // against 40 and 30 against 10 make 40 against 50, or 0.8, not the mean of 0.25 and 3.
    oursMilliseconds += other.oursMilliseconds;
    zbarMilliseconds += other.zbarMilliseconds;
    return *this;
}

CodeRowFigures rowFigures(const CodeMeasurement& measurement) {
    return {measurement.oursTally(), measurement.zbarTally(), measurement.ours.milliseconds,
            measurement.zbar.milliseconds};
}

void printCodeTable(std::ostream& out, const std::vector<CodeMeasurement>& measurements) {
    int nameWidth = 24;
    // The extra column keeps a space after the longest name; the minimum of 24 also fits the names
    // of the total rows.
    for (const auto& m : measurements) nameWidth = std::max(nameWidth, static_cast<int>(m.name.size()) + 1);
    printHeader(out, nameWidth);
    for (const auto& m : measurements) printRow(out, m.name, rowFigures(m), nameWidth);
    out << std::string(static_cast<std::size_t>(nameWidth) + 73, '-') << '\n';
    // The groups overlap: a dark or scaled image counts in both totals.
    const std::vector<std::pair<std::string, std::function<bool(const CodeMeasurement&)>>> groups{
        {"overall", [](const CodeMeasurement&) { return true; }},
        {"inverted and scaled", [](const CodeMeasurement& m) { return mustReadEveryPayload(m.name); }},
    };
    for (const auto& [name, select] : groups) {
        CodeRowFigures total;
        bool any = false;
        for (const auto& m : measurements) {
            if (!select(m)) continue;
            total += rowFigures(m);
            any = true;
        }
        // A group without images gets no row, rather than one of zeros.
        if (any) printRow(out, name, total, nameWidth);
    }
}

void printCodeMisreadings(std::ostream& out, const std::vector<CodeMeasurement>& measurements) {
    bool any = false;
    for (const auto& m : measurements) {
        const auto ours = readingFaults(m.expectedPayloads, m.ours);
        const auto zbar = readingFaults(m.expectedPayloads, m.zbar);
        if (ours.empty() && zbar.empty()) continue;
        any = true;
        out << m.name << ':';
        if (!ours.empty()) out << " ours " << ours << (zbar.empty() ? "" : ";");
        if (!zbar.empty()) out << " zbarimg " << zbar;
        out << '\n';
    }
    if (!any) out << "none\n";
}

void printCodeTargets(std::ostream& out, const std::vector<TargetVerdict>& verdicts) {
    for (const auto& verdict : verdicts) {
        // The states are padded to six characters so the targets line up.
        const char* state = verdict.state == TargetVerdict::State::met      ? "met   "
                            : verdict.state == TargetVerdict::State::missed ? "missed"
                                                                            : "n/a   ";
        out << state << "  " << verdict.target << "\n        " << verdict.figures << '\n';
    }
    out << "Target " << (allTargetsMet(verdicts) ? "met" : "missed") << '\n';
}

}  // namespace corvane::bench
