#include "platform/foundation/RunningProgram.h"

#include "platform/foundation/PosixError.h"

#include <system_error>

namespace platform {

std::filesystem::path runningProgramPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throwPosixError(error.value());
    return path;
}

}  // namespace platform
