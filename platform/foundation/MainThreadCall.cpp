/*
 * Keeps one process-wide stop source whose tokens release workers blocked in onMainThread; a stop
 * once requested cannot be withdrawn.
 */
#include "platform/foundation/MainThreadCall.h"

namespace platform {
namespace {

std::stop_source& mainThreadCallsStopSource() {
    static std::stop_source source;
    return source;
}

}  // namespace

std::stop_token mainThreadCallsStop() { return mainThreadCallsStopSource().get_token(); }

void stopMainThreadCalls() { mainThreadCallsStopSource().request_stop(); }

}  // namespace platform
