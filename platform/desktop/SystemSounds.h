#pragma once

#include <QString>

namespace platform::desktop {

// The desktop's short event sounds, named as in the freedesktop sound naming specification
// ("complete", "bell", "dialog-warning", …). Main thread.
class SystemSounds {
public:
    virtual ~SystemSounds() = default;

    // Starts the sound of that name from the user's sound theme and returns at once. Without
    // a theme that has it, or without a sound server, nothing is played and nothing fails.
    virtual void play(const QString& eventId) = 0;
};

}  // namespace platform::desktop
