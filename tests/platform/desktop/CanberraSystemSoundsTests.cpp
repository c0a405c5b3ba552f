#include "platform/desktop/CanberraSystemSounds.h"
#include "platform/desktop/Desktop.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <future>

namespace platform::desktop {
namespace {

// A desktop without sound: no server to reach and no theme to find a sound in. Playing must
// neither fail nor keep the caller waiting, for any name and any number of times.
TEST(CanberraSystemSounds, WithoutAServerOrAThemeNothingPlaysAndNothingFails) {
    corvane::test::TemporaryFolder empty;
    const corvane::test::ScopedEnvironment noServer("PULSE_SERVER", "unix:" + (empty / "no-server").string());
    const corvane::test::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", empty.path().string());
    const corvane::test::ScopedEnvironment noThemes("XDG_DATA_DIRS", empty.path().string());
    const corvane::test::ScopedEnvironment noHome("XDG_DATA_HOME", empty.path().string());

    auto played = std::async(std::launch::async, [] {
        CanberraSystemSounds sounds;
        for (int i = 0; i < 3; ++i) {
            sounds.play(QStringLiteral("complete"));
            sounds.play(QStringLiteral("no-such-sound-anywhere"));
            sounds.play(QString());
        }
    });
    ASSERT_EQ(played.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "playing blocked";
    played.get();
}

TEST(CanberraSystemSounds, IsTheSoundsOfTheSystemDesktop) {
    const auto services = systemDesktopServices();
    EXPECT_NE(std::dynamic_pointer_cast<CanberraSystemSounds>(services.sounds), nullptr);
}

}  // namespace
}  // namespace platform::desktop
