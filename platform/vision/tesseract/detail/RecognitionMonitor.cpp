#include "platform/vision/tesseract/detail/RecognitionMonitor.h"

#include "platform/foundation/StageTrace.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform::vision {
namespace {

// Tesseract takes the deadline as milliseconds from now; a deadline that has passed
// already becomes the nearest one it accepts.
std::int32_t millisecondsLeft(const ReadingDeadline& deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline.remaining()).count();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

RecognitionMonitor::RecognitionMonitor(std::stop_token stopToken, ProgressObserver observer,
                                       const ReadingDeadline& deadline)
    : stopToken_(std::move(stopToken)), observer_(std::move(observer)) {
    monitor_.cancel = &RecognitionMonitor::cancel;
    monitor_.cancel_this = this;
    monitor_.progress_callback2 = &RecognitionMonitor::progress;
    monitor_.set_deadline_msecs(millisecondsLeft(deadline));
}

bool RecognitionMonitor::cancel(void* self, int) {
    auto* monitor = static_cast<RecognitionMonitor*>(self);
    // The engine asks first before its first word, once the page is laid out.
    if (!monitor->laidOut_) {
        monitor->laidOut_ = true;
        traceStage("recognition.laid-out");
    }
    return monitor->stopRequested();
}

bool RecognitionMonitor::progress(tesseract::ETEXT_DESC* monitor, int, int, int, int) {
    auto* self = static_cast<RecognitionMonitor*>(monitor->cancel_this);
    // Nothing may be thrown through Tesseract's frames.
    try {
        if (self->observer_) self->observer_(monitor->progress);
    } catch (...) {
    }
    return true;
}

}  // namespace platform::vision
