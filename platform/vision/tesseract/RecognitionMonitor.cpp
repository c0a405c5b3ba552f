/*
 * Bridges Tesseract's C-style callbacks to a stop token and a progress observer: the constructor
 * registers two static functions, and both find their object again through cancel_this.
 */
#include "platform/vision/tesseract/RecognitionMonitor.h"

#include <utility>

namespace platform::vision {

RecognitionMonitor::RecognitionMonitor(std::stop_token stopToken, ProgressObserver observer)
    : stopToken_(std::move(stopToken)), observer_(std::move(observer)) {
    monitor_.cancel = &RecognitionMonitor::cancel;
    // This is a raw address, so the object must stay in place for as long as Tesseract may call
    // back.
    monitor_.cancel_this = this;
    monitor_.progress_callback2 = &RecognitionMonitor::progress;
}

bool RecognitionMonitor::cancel(void* self, int) { return static_cast<RecognitionMonitor*>(self)->stopRequested(); }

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
