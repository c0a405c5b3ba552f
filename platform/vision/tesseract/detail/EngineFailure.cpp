/*
 * Sorts the exception being handled by rethrowing it, and discards the leased engine for anything
 * but an Error.
 */
#include "platform/vision/tesseract/detail/EngineFailure.h"

#include "platform/foundation/Error.h"
#include "platform/vision/VNError.h"

#include <new>

namespace platform::vision {

void rethrowEngineFailure(EnginePool::Lease& lease) {
    try {
        // Needs an exception in flight: a bare throw outside a handler ends in std::terminate.
        throw;
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        lease.discard();
        throwVNError(VNErrorOutOfMemory, "Not enough memory to recognize the text");
    } catch (...) {
        lease.discard();
        throwVNError(VNErrorInternalError, "Text recognition failed");
    }
}

}  // namespace platform::vision
