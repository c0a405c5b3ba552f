#pragma once

#include "platform/foundation/UniqueDescriptor.h"

#include <cstddef>
#include <string>

namespace platform {

// While alive, whatever the process writes to its standard error goes to an anonymous file
// instead: what libraries print there on their own (a sound library's complaints about a
// missing sound card) can then go to the log rather than the terminal. Covers every thread
// and every child started meanwhile, as they share the descriptor. Only one may be alive at
// a time; when the file cannot be made, standard error stays as it was and nothing is kept.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    // Standard error is the one it was before.
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // What was written so far, its first `limit` bytes.
    std::string text(std::size_t limit) const;

private:
    UniqueDescriptor saved_;
    UniqueDescriptor file_;
};

}  // namespace platform
