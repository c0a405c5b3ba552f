#include "Corvane/screencapture/CaptureSound.h"

#include <canberra.h>

namespace corvane::screencapture {
namespace {

constexpr std::uint32_t kSoundId = 1;

}  // namespace

CaptureSound::CaptureSound() {
    if (ca_context_create(&context_) != CA_SUCCESS) context_ = nullptr;
}

// Destroying the context stops a sound still playing; a last report of it comes before
// ca_context_destroy returns, while the members it touches are still alive.
CaptureSound::~CaptureSound() {
    if (context_ != nullptr) ca_context_destroy(context_);
}

void CaptureSound::play() {
    if (context_ == nullptr) return;
    ca_proplist* properties = nullptr;
    if (ca_proplist_create(&properties) != CA_SUCCESS) return;
    ca_proplist_sets(properties, CA_PROP_EVENT_ID, "screen-capture");
    ca_proplist_sets(properties, CA_PROP_EVENT_DESCRIPTION, "Screenshot taken");
    ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
    ca_proplist_sets(properties, CA_PROP_APPLICATION_NAME, "Corvane");
    {
        const std::lock_guard lock(mutex_);
        playing_ = true;
    }
    // libcanberra calls back only for a sound that started.
    if (ca_context_play_full(context_, kSoundId, properties, &CaptureSound::finished, this) != CA_SUCCESS) {
        const std::lock_guard lock(mutex_);
        playing_ = false;
    }
    ca_proplist_destroy(properties);
}

void CaptureSound::waitUntilFinished(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, bound, [this] { return !playing_; });
}

// Runs on a thread of libcanberra's.
void CaptureSound::finished(ca_context*, std::uint32_t, int, void* self) {
    auto* sound = static_cast<CaptureSound*>(self);
    {
        const std::lock_guard lock(sound->mutex_);
        sound->playing_ = false;
    }
    sound->ended_.notify_all();
}

}  // namespace corvane::screencapture
