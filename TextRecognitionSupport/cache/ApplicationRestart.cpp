/*
 * Binds the launch preparation and the relaunch to the live environment of this process; the steps
 * themselves are in LaunchPreparer and Relauncher. Failures to register or prepare are logged by
 * domain and code through one shared logger. Registration turns its errors into an empty result,
 * while the cache reset lets them reach its caller.
 */
#include "TextRecognitionSupport/cache/ApplicationRestart.h"

#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "TextRecognitionSupport/cache/FolderOperations.h"
#include "TextRecognitionSupport/cache/LaunchPreparer.h"
#include "TextRecognitionSupport/cache/RecognitionCache.h"
#include "TextRecognitionSupport/cache/RecognitionCacheCopy.h"
#include "TextRecognitionSupport/cache/Relauncher.h"
#include "TextRecognitionSupport/cache/SharedLaunchPreparation.h"
#include "platform/foundation/Bundle.h"

#include <string>

namespace corvane::ApplicationRestart {

const platform::Logger& logger() {
    static const platform::Logger instance = platform::Logger::forCategory("ApplicationRestart");
    return instance;
}

std::optional<platform::InstanceRegistration> registerRunningInstance() {
    try {
        // The check stands inside the try, so a missing or malformed identifier such as "a/b" ends
        // in the log and an empty result.
        const auto identifier = validatedBundleIdentifier(platform::Bundle::mainIdentifier());
        const auto instances = platform::RunningInstances::forBundle(identifier);
        // Instances that crashed or were killed left their files; nothing else removes them.
        instances.removeEnded();
        return instances.registerThisProcess();
    } catch (const platform::Error& error) {
        logger().error({"Running instance not registered: domain=", error.domain(),
                        ", code=", std::to_string(error.code())});
        return std::nullopt;
    }
}

void prepareLaunch(LaunchCompletion completion) {
    // Never destroyed: the result outlives every caller.
    static auto* const shared = new SharedLaunchPreparation(
        [](LaunchCompletion done) { LaunchPreparer::run(LaunchEnvironment::live(), std::move(done)); });
    // Later calls join the same object, so the preparer is started through the one callback given
    // above.
    shared->await(std::move(completion));
}

void restart(bool resetCache, std::function<void(platform::ErrorPtr)> onFailure) {
    Relauncher::run(resetCache, RestartEnvironment::live(), std::move(onFailure));
}

void resetRecognitionCache() {
    // The copy goes first: if deleting it throws, the model-cache folder is left as it was.
    if (const auto copy = RecognitionCacheCopy::current()) copy->deleteCopy();
    RecognitionCache::clearContents(RecognitionCache::directory());
}

void logPreparationFailure(const platform::Error& error) {
    logger().error({"OCR cache reset preparation failed: domain=", error.domain(),
                    ", code=", std::to_string(error.code())});
}

}  // namespace corvane::ApplicationRestart
