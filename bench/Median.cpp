/*
 * Takes its values as a copy, so sorting them leaves the caller's order alone.
 */
#include "bench/Median.h"

#include <algorithm>
#include <stdexcept>

namespace corvane::bench {

double median(std::vector<double> values) {
    if (values.empty()) throw std::invalid_argument("the median of no values");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // {4, 1, 3, 2} sorts to 1, 2, 3, 4; `middle` is 2 and the result is (2 + 3) / 2 = 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace corvane::bench
