#pragma once

#include "platform/vision/tesseract/detail/ReadingDeadline.h"

#include <tesseract/ocrclass.h>

#include <functional>
#include <stop_token>

namespace platform::vision {

// Reports how far a reading got (0 to 100, word recognition only). Called on the reading's
// thread; whatever it throws is dropped.
using ProgressObserver = std::function<void(int percent)>;

// Tesseract's progress monitor for one reading: before each word the engine asks the stop
// token whether to go on and stops once the reading's deadline has passed; the progress
// goes on to an observer. Layout analysis runs before the first word and cannot be stopped.
class RecognitionMonitor {
public:
    RecognitionMonitor(std::stop_token stopToken, ProgressObserver observer, const ReadingDeadline& deadline);
    RecognitionMonitor(const RecognitionMonitor&) = delete;
    RecognitionMonitor& operator=(const RecognitionMonitor&) = delete;

    tesseract::ETEXT_DESC* monitor() { return &monitor_; }
    bool stopRequested() const { return stopToken_.stop_requested(); }
    // Whether the engine has reached the deadline (it stops at the next word when it has).
    bool deadlinePassed() const { return monitor_.deadline_exceeded(); }

private:
    static bool cancel(void* self, int words);
    static bool progress(tesseract::ETEXT_DESC* monitor, int left, int right, int top, int bottom);

    std::stop_token stopToken_;
    ProgressObserver observer_;
    tesseract::ETEXT_DESC monitor_;
    bool laidOut_ = false;
};

}  // namespace platform::vision
