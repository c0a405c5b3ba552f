/*
 * Turns the benchmark's numbers and name lists into short text for its reports.
 */
#include "bench/FigureFormatting.h"

#include <cstdio>
#include <limits>

namespace corvane::bench {
namespace {

std::string fixed(double value, int decimals) {
    char buffer[64];
    // The precision comes from the argument, so 0.0123 as a percentage prints as "1.23". An
    // infinite value prints as "inf".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

std::string percent(double rate) { return fixed(rate * 100, 2) + " %"; }
std::string ratio(double value) { return fixed(value, 2); }
std::string oneDecimal(double value) { return fixed(value, 1); }

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? " (" : ", ") + name;
    return text.empty() ? text : text + ")";
}

double timeRatio(double ours, double theirs) {
    // Infinity exceeds any finite limit, so a missing time cannot pass a time target.
    return theirs > 0 ? ours / theirs : std::numeric_limits<double>::infinity();
}

}  // namespace corvane::bench
