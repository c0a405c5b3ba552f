#pragma once

#include <vector>

namespace corvane::bench {

// The middle value, or the mean of the two middle values of an even count. Throws
// std::invalid_argument for no values: a median of nothing would pass for a time.
double median(std::vector<double> values);

}  // namespace corvane::bench
