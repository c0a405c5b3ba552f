#pragma once

#include <filesystem>

namespace corvane::RecognitionCache {

inline constexpr const char* kModelCacheFolderName = "com.apple.e5rt.e5bundlecache";

// The application's compiled-model cache folder: <user Caches>/<bundle identifier>/
// com.apple.e5rt.e5bundlecache. It need not exist and is not created. Throws the Caches
// lookup error first, then CacheResetError::invalidBundleIdentifier.
std::filesystem::path directory();

}  // namespace corvane::RecognitionCache
