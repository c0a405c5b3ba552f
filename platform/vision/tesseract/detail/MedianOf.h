#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::vision {

// The middle value of `values`, the upper of the two middle ones of an even count; a value
// of T() when there are none.
template <typename T>
T medianOf(std::vector<T> values) {
    if (values.empty()) return T();
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace platform::vision
