#pragma once

namespace platform::vision {

// Keeps Tesseract's work on the calling thread: its network layers would otherwise spread
// over an OpenMP team that spins while it waits. On a busy desktop that made a three-line
// capture take a minute instead of 80 ms (measured on 8 cores at load 28), and it gains
// little even when idle; large captures are shared out over engines instead. The setting
// belongs to the calling thread, so every thread that runs an engine makes it on its own.
// On such a thread the engine's OpenMP regions run straight on it, without the team of one
// libgomp would start and end around each.
void keepEngineOnThisThread();

// Whether this thread has kept its engine on itself.
bool runsRegionsInline();

}  // namespace platform::vision
