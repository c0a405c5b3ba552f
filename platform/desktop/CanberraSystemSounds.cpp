#include "platform/desktop/CanberraSystemSounds.h"

#include <canberra.h>

namespace platform::desktop {

CanberraSystemSounds::CanberraSystemSounds() {
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Corvane", nullptr);
}

// Destroying the context cuts off a sound still playing; the process keeps one for its life.
CanberraSystemSounds::~CanberraSystemSounds() {
    if (context_ != nullptr) ca_context_destroy(context_);
}

// A missing theme, sound or server comes back as an error code, which a cue such as this one
// has no reason to report.
void CanberraSystemSounds::play(const QString& eventId) {
    if (context_ == nullptr) return;
    const QByteArray id = eventId.toUtf8();
    ca_context_play(context_, 0, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_ROLE, "event", nullptr);
}

}  // namespace platform::desktop
