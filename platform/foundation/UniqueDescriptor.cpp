#include "platform/foundation/UniqueDescriptor.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>

namespace platform {

void UniqueDescriptor::closeChecked() {
    // release() empties the object first, so the destructor cannot close the same number again.
    if (::close(release()) != 0) throwPosixError(errno);
}

}  // namespace platform
