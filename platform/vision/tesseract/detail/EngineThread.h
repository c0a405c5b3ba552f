#pragma once

namespace platform::vision {

// Keeps Tesseract's work on the calling thread: its network layers would otherwise spread
// over an OpenMP team that spins while it waits. On a busy desktop that made a three-line
// capture take a minute instead of 80 ms (measured on 8 cores at load 28), and it gains
// little even when idle; large captures are shared out over engines instead. The setting
// belongs to the calling thread, so every thread that runs an engine makes it on its own.
void keepEngineOnThisThread();

}  // namespace platform::vision
