#pragma once

#include <string_view>

namespace platform::vision {

// How hard a text request works: the accurate level runs the full model, the fast one a
// lighter pass. The values are the older request's integer values.
enum class RecognitionLevel {
    accurate = 0,
    fast = 1,
};

// "accurate" or "fast".
std::string_view description(RecognitionLevel level);

}  // namespace platform::vision
