#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::RecognitionCache {

// The recognizer build that the model cache and its backup copy are kept for: the default
// recognizer's identity (engine version and installed models) as a folder name. None
// when the recognizer cannot name itself (none is set yet, or its models cannot be read).
std::optional<std::string> currentSystemBuild();

// `identity` as one folder name that stays inside its parent: every character but ASCII
// letters, digits, ".", "-", "_" and "+" becomes "_" (so no "/"), and leading dots are
// dropped (so no hidden name, no "." or ".."). None when nothing is left or the name is
// longer than a folder name may be.
std::optional<std::string> systemBuildFolderName(std::string_view identity);

}  // namespace corvane::RecognitionCache
