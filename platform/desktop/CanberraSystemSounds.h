#pragma once

#include "platform/desktop/SystemSounds.h"

struct ca_context;

namespace platform::desktop {

// Event sounds through libcanberra, which finds them in the user's XDG sound theme and plays
// them on the session's sound server. The context connects lazily, at the first sound.
class CanberraSystemSounds final : public SystemSounds {
public:
    CanberraSystemSounds();
    ~CanberraSystemSounds() override;
    CanberraSystemSounds(const CanberraSystemSounds&) = delete;
    CanberraSystemSounds& operator=(const CanberraSystemSounds&) = delete;

    void play(const QString& eventId) override;

private:
    ca_context* context_ = nullptr;
};

}  // namespace platform::desktop
