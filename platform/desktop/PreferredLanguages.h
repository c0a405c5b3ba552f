#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The user's preferred languages, most preferred first, from the locale environment:
// the entries of LANGUAGE, then the first of LC_ALL, LC_MESSAGES and LANG that is set.
// Encodings and modifiers are dropped and underscores become hyphens ("zh_TW.UTF-8" gives
// "zh-TW"); "C" and "POSIX" stand for English ("en"). Empty when nothing is set.
std::vector<std::string> preferredLanguages();

// The same rules for one locale name; empty for a name that names no language.
std::string languageFromLocaleName(std::string_view localeName);

}  // namespace platform::desktop
