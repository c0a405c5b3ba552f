/*
 * Fixes an end time on construction and compares the clock with it on each query; both ways of
 * giving up throw ReadingOutOfTimeError with the whole budget in the message.
 */
#include "platform/vision/tesseract/detail/ReadingDeadline.h"

#include "platform/vision/VNError.h"

#include <algorithm>

namespace platform::vision {
namespace {

// Rounds up to whole seconds, so 1500 ms reads as 2 s and a budget of 1 ms does not read as 0 s.
std::string seconds(std::chrono::milliseconds budget) {
    return std::to_string((budget.count() + 999) / 1000) + " s";
}

}  // namespace

ReadingOutOfTimeError::ReadingOutOfTimeError(const std::string& description)
    : ErrorKind(std::string(VNErrorDomain), VNErrorOperationFailed,
                UserInfo{{std::string(NSLocalizedDescriptionKey), description}}) {}

ReadingDeadline::ReadingDeadline(std::chrono::milliseconds budget) : budget_(budget), end_(Clock::now() + budget) {}

bool ReadingDeadline::passed() const { return Clock::now() >= end_; }

ReadingDeadline::Clock::duration ReadingDeadline::remaining() const {
    return std::max(end_ - Clock::now(), Clock::duration::zero());
}

void ReadingDeadline::check() const {
    if (passed()) giveUp();
}

// Does not look at the clock itself: callers establish first that time is up.
void ReadingDeadline::giveUp() const {
    throw ReadingOutOfTimeError("Text recognition gave up after the " + seconds(budget_) + " a reading may take");
}

void ReadingDeadline::giveUpBefore(const std::string& work) const {
    throw ReadingOutOfTimeError("Text recognition gave up: " + work + " would take longer than the " +
                                seconds(budget_) + " a reading may take");
}

}  // namespace platform::vision
