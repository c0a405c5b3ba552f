/*
 * Builds the model cache folder's path from the user's caches folder and the validated bundle
 * identifier.
 */
#include "TextRecognitionSupport/cache/RecognitionCache.h"

#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Folders.h"

namespace corvane {

std::filesystem::path RecognitionCache::directory() {
    auto identifier = platform::Bundle::mainIdentifier();
    // Looked up before validation, so its error wins when both fail.
    auto caches = platform::Folders::userCaches();
    return caches / validatedBundleIdentifier(identifier) / kModelCacheFolderName;
}

}  // namespace corvane
