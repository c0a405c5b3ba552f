#pragma once

#include <string>

namespace corvane::bench {

// The value of a benchmark's --repeat: a whole number from 1 to 1000. Throws
// std::invalid_argument, with a message for the command line, for anything else.
int parseRepeatCount(const std::string& text);

}  // namespace corvane::bench
