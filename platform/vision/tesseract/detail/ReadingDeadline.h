#pragma once

#include "platform/foundation/Error.h"

#include <chrono>
#include <string>

namespace platform::vision {

// How long one reading may take, from the encoded image to its lines. Every capture waits
// for the reading before it, so a reading must end even on an image that would keep the
// engine busy for good.
//
// The densest real captures measured, full 7680 x 4320 screens of text, took 300 s (13 px,
// 318,000 characters) and 339 s (11 px, 427,000 characters) to read, engine load included,
// on an 8-core EPYC with other work running; a full 1920 x 1080 screen of 13 px text took
// 20 s. Fifteen minutes leaves room for a slower or busier machine.
inline constexpr std::chrono::milliseconds kReadingDeadline = std::chrono::minutes(15);

// A reading that ran out of time. Everyone else sees the engine giving up (VNErrorDomain,
// VNErrorOperationFailed); the recognizer knows it by its type and remembers the image.
class ReadingOutOfTimeError final : public ErrorKind<ReadingOutOfTimeError> {
public:
    explicit ReadingOutOfTimeError(const std::string& description);
};

// The moment a reading gives up, counted from when it started. A reading that reaches it
// fails with ReadingOutOfTimeError.
class ReadingDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit ReadingDeadline(std::chrono::milliseconds budget);

    bool passed() const;
    // What is left of the budget; zero once it has passed.
    Clock::duration remaining() const;

    // Gives up when the deadline has passed.
    void check() const;
    // Gives up because the deadline has passed.
    [[noreturn]] void giveUp() const;
    // Gives up because `work` would take longer than the time left.
    [[noreturn]] void giveUpBefore(const std::string& work) const;

private:
    std::chrono::milliseconds budget_;
    Clock::time_point end_;
};

}  // namespace platform::vision
