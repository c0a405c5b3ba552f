#pragma once

namespace corvane::resources {

// Registers the program's compiled-in files under ":/". A static library's resources are
// not registered by themselves, so whoever reads one calls this first; calling it again
// does nothing. Any thread.
void registerResources();

}  // namespace corvane::resources
