#pragma once

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>

struct ca_context;

namespace corvane::screencapture {

// The desktop's screen-capture event sound, played through libcanberra from the user's
// sound theme. Any failure to play it is silent: the capture matters, not its sound.
class CaptureSound {
public:
    CaptureSound();
    ~CaptureSound();
    CaptureSound(const CaptureSound&) = delete;
    CaptureSound& operator=(const CaptureSound&) = delete;

    // Starts the sound and returns at once.
    void play();

    // Waits until the sound has ended or failed, at most `bound`: a process that leaves while
    // its sound plays cuts it off.
    void waitUntilFinished(std::chrono::milliseconds bound);

private:
    static void finished(ca_context* context, std::uint32_t id, int error, void* self);

    ca_context* context_ = nullptr;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool playing_ = false;
};

}  // namespace corvane::screencapture
