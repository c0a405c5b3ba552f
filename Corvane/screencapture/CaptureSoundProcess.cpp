#include "Corvane/screencapture/CaptureSoundProcess.h"

#include "Corvane/screencapture/CaptureSound.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PosixProcessLauncher.h"
#include "platform/foundation/RunningProgram.h"

#include <chrono>
#include <string>

namespace corvane::screencapture {
namespace {

using namespace std::chrono_literals;

// The theme's sound lasts well under a second; a sound server that never reports back must
// not keep the process around long.
constexpr auto kLongestSoundWait = 3s;

}  // namespace

void startCaptureSoundProcess() {
    try {
        // No exit handler: the tool does not wait for the sound, and once the tool has gone
        // the system takes the orphan over and reaps it.
        platform::PosixProcessLauncher().launch(platform::runningProgramPath(), {std::string(kCaptureSoundArgument)},
                                                {});
    } catch (const platform::Error&) {
    }
}

int playCaptureSoundToTheEnd() {
    CaptureSound sound;
    sound.play();
    sound.waitUntilFinished(kLongestSoundWait);
    return 0;
}

}  // namespace corvane::screencapture
