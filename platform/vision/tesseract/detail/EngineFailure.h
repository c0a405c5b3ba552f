#pragma once

#include "platform/vision/tesseract/detail/EnginePool.h"

namespace platform::vision {

// Called while handling what reading on `lease`'s engine threw; throws what the reading
// reports instead. The program's own errors (cancellation, the deadline, the engine giving
// up) pass as they are and the engine stays fit for the next reading. Anything else came
// from inside the engine and may have left it half way through a page, so the engine is
// dropped: running out of memory becomes VNErrorOutOfMemory, the rest VNErrorInternalError.
[[noreturn]] void rethrowEngineFailure(EnginePool::Lease& lease);

}  // namespace platform::vision
