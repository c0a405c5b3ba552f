#pragma once

#include <functional>
#include <string>

namespace corvane::test {

// Runs `body` in a child process without the powers of root (as "nobody" when the tests
// run as root), so that file permissions apply. `body` returns a short text that is
// handed back to the caller; an exception in `body` is returned as "exception: <what>".
std::string runUnprivileged(const std::function<std::string()>& body);

}  // namespace corvane::test
