#include "Corvane/screencapture/CaptureSoundProcess.h"

#include "Corvane/screencapture/CaptureSound.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PosixProcessLauncher.h"
#include "platform/foundation/RunningProgram.h"
#include "platform/foundation/StandardErrorCapture.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace corvane::screencapture {
namespace {

using namespace std::chrono_literals;

// The theme's sound lasts well under a second; a sound server that never reports back must
// not keep the process around long.
constexpr auto kLongestSoundWait = 3s;

// Without a sound card the sound library's complaints run to a few hundred bytes.
constexpr std::size_t kLongestMessages = 16 * 1024;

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

// The sound library prints its troubles (no sound card, no sound server) to standard error,
// which is the terminal Corvane was started from: they go to the log instead, as one entry.
int playCaptureSoundToTheEnd() {
    const platform::StandardErrorCapture messages;
    {
        CaptureSound sound;
        sound.play();
        sound.waitUntilFinished(kLongestSoundWait);
    }
    auto said = messages.text(kLongestMessages);
    while (!said.empty() && said.back() == '\n') said.pop_back();
    if (!said.empty()) {
        platform::Logger::forCategory("CaptureSound").info({"The sound library said:\n", std::move(said)});
    }
    return 0;
}

}  // namespace corvane::screencapture
