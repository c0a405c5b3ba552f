#pragma once

#include <string_view>

namespace corvane::screencapture {

// The argument that makes the tool play the capture sound to its end and do nothing else.
inline constexpr std::string_view kCaptureSoundArgument = "--capture-sound";

// Starts the capture sound in a process of its own (this program run with
// kCaptureSoundArgument) and returns at once: the sound plays on after the tool has written
// its file and exited, so whoever waits for that exit never waits for the sound. A process
// that cannot be started means no sound, silently, as any other failure to play it.
void startCaptureSoundProcess();

// The whole life of that process: plays the sound and waits for its end, a few seconds at
// most. Needs no display.
int playCaptureSoundToTheEnd();

}  // namespace corvane::screencapture
