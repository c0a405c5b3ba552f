#pragma once

#include <string>
#include <vector>

namespace corvane::bench {

// "1.23 %" for 0.0123.
std::string percent(double rate);
// Two decimals: "0.31".
std::string ratio(double value);
// One decimal: "45.1".
std::string oneDecimal(double value);
// " (a, b)" after a count of the names; nothing when there are none.
std::string listed(const std::vector<std::string>& names);
// Ours over theirs; infinite when theirs took no time.
double timeRatio(double ours, double theirs);

}  // namespace corvane::bench
