#pragma once

#include "ScreenCorpusWriter.h"
#include "ScreenPalettes.h"

#include <filesystem>
#include <vector>

namespace corvane::bench {

// A shell session's text shown by xterm (started from PATH with an argument list) in
// DejaVu Sans Mono and Liberation Mono, light and dark: xterm-dejavu-dark-9pt; and the
// aligned columns of `ls -l`, `ps aux`, `df -h` and a `git log` in DejaVu Sans Mono,
// Liberation Mono, Noto Sans Mono and Hack at 9 to 12 points, light and dark:
// columns-ls-hack-dark-9pt (the expected lines with the columns' padding as one space).
// Each xterm stands alone at the top left of an empty display, so the screen holds
// nothing else. `scratch` takes the text file the terminal shows. Throws
// std::runtime_error when xterm cannot be started.
std::vector<CapturedScreen> capturedTerminalScreens(const std::filesystem::path& scratch);

}  // namespace corvane::bench
