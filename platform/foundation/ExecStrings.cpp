/*
 * Takes ownership of the strings first and points into them second, so each pointer refers to its
 * final text.
 */
#include "platform/foundation/ExecStrings.h"

#include <utility>

namespace platform {

ExecStrings::ExecStrings(std::vector<std::string> strings) : strings_(std::move(strings)) {
    pointers_.reserve(strings_.size() + 1);
    for (auto& string : strings_) pointers_.push_back(string.data());
    pointers_.push_back(nullptr);
}

}  // namespace platform
