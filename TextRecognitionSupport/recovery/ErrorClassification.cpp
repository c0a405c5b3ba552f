/*
 * Sorts errors into cancelled, worth another attempt, or final, by their type, domain, code and
 * text. A RecognitionFailure is opened first and its underlying error judged in its place. After
 * that the judgements build on one another: isRecoverable rules out cancellation before it looks
 * further, and failureCategory asks both before it walks the chain for image and file errors. That
 * order matters, because one chain can hold signs of several kinds.
 */
#include "TextRecognitionSupport/recovery/ErrorClassification.h"

#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/RecoveryError.h"
#include "TextRecognitionSupport/recovery/RuntimeMarkers.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VisionError.h"

#include <initializer_list>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::Error;
using platform::vision::VisionError;

// The typed error of the newer request, which only exists from the version-15 interfaces on.
const VisionError* asVisionError(const Error& error) {
    if (!platform::CapabilityProfile::current().isAtLeast(15)) return nullptr;
    return dynamic_cast<const VisionError*>(&error);
}

bool isTaskCancellation(const Error& error) { return dynamic_cast<const platform::CancellationError*>(&error) != nullptr; }

bool is(const Error& error, std::string_view domain, std::initializer_list<std::int64_t> codes) {
    if (error.domain() != domain) return false;
    for (auto code : codes) {
        if (error.code() == code) return true;
    }
    return false;
}

bool isCancellationMember(const Error& error) {
    if (isTaskCancellation(error)) return true;
    if (const auto* vision = asVisionError(error); vision && vision->errorCase() == VisionError::Case::requestCancelled) {
        return true;
    }
    return is(error, platform::VNErrorDomain, {1}) || is(error, platform::NSCocoaErrorDomain, {3072}) ||
           is(error, platform::NSURLErrorDomain, {-999});
}

bool visionErrorIsRecoverable(const VisionError& error) {
    switch (error.errorCase()) {
        case VisionError::Case::internalError:
        case VisionError::Case::operationFailed:
        case VisionError::Case::outOfMemory:
        case VisionError::Case::unsupportedComputeDevice:
        case VisionError::Case::unsupportedComputeStage: return true;
        // An input or output error counts only when its message names the compute runtime;
        // otherwise failureCategory puts it with the file failures.
        case VisionError::Case::ioError: return mentionsComputeRuntime(error.message());
        default: return false;
    }
}

// Walks the chain; `decide` returns a value to end the walk with, or nothing to go on.
template <class T, class Decide>
T walkChain(const Error& error, T fallback, Decide decide) {
    for (const Error* member : platform::errorChain(error)) {
        if (auto decision = decide(*member)) return *decision;
    }
    return fallback;
}

}  // namespace

bool isCancellation(const Error& error) {
    if (const auto* failure = dynamic_cast<const RecognitionFailure*>(&error)) {
        return failure->underlying() && isCancellation(*failure->underlying());
    }
    return walkChain<bool>(error, false, [](const Error& member) -> std::optional<bool> {
        // One cancelled member anywhere in the chain is enough, even below an error of another
        // kind.
        if (isCancellationMember(member)) return true;
        return std::nullopt;
    });
}

bool isRecoverable(const Error& error) {
    if (const auto* failure = dynamic_cast<const RecognitionFailure*>(&error)) {
        return failure->underlying() && isRecoverable(*failure->underlying());
    }
    if (isCancellation(error)) return false;
    // A typed error decides by itself here; the domains and texts of its chain are not consulted.
    if (const auto* vision = asVisionError(error)) return visionErrorIsRecoverable(*vision);

    const bool computeStagesAreReported = platform::CapabilityProfile::current().isAtLeast(14);
    // Being recoverable is provisional until the whole chain has been read, since a later member
    // can still return false. VNErrorDomain 9 followed by NSCocoaErrorDomain 256 sets it to true
    // and then returns false; failureCategory finds 256 afterwards and answers 2.
    bool recoverable = false;
    for (const Error* member : platform::errorChain(error)) {
        if (isTaskCancellation(*member)) return false;
        if (member->domain() == platform::VNErrorDomain) {
            // Codes 21 and 22 count as recoverable only where requests report their compute
            // stages, which is what the device plan works from.
            if (computeStagesAreReported && is(*member, platform::VNErrorDomain, {21, 22})) recoverable = true;
            if (is(*member, platform::VNErrorDomain, {1, 2, 13, 14, 16, 19})) return false;
            if (is(*member, platform::VNErrorDomain, {3, 9, 10})) recoverable = true;
        }
        if (member->domain() == platform::NSCocoaErrorDomain || member->domain() == platform::NSURLErrorDomain) {
            return false;
        }
        // The text search is skipped once the answer is true, but the loop goes on for the
        // refusals above.
        if (!recoverable) {
            recoverable = firstRuntimeMarker(member->debugDescription()).has_value() ||
                          mentionsComputeRuntime(member->localizedDescription());
        }
    }
    return recoverable;
}

unsigned failureCategory(const Error& error) {
    if (const auto* failure = dynamic_cast<const RecognitionFailure*>(&error)) {
        // With nothing underneath to judge, the failure falls under 3.
        return failure->underlying() ? failureCategory(*failure->underlying()) : 3U;
    }
    if (isCancellation(error)) return 3;
    // Asked before the walk below, so a typed ioError that names the compute runtime gives 0 and
    // not 2.
    if (isRecoverable(error)) return 0;
    // A RecoveryError counts as a compute failure although isRecoverable has not claimed it.
    if (dynamic_cast<const RecoveryError*>(&error) != nullptr) return 0;
    return walkChain<unsigned>(error, 3U, [](const Error& member) -> std::optional<unsigned> {
        if (const auto* vision = asVisionError(member)) {
            switch (vision->errorCase()) {
                case VisionError::Case::invalidFormat:
                case VisionError::Case::invalidImage: return 1U;
                case VisionError::Case::ioError: return 2U;
                // Other typed errors fall through to the domain checks, and then to the next
                // member.
                default: break;
            }
        }
        if (is(member, platform::VNErrorDomain, {2, 13})) return 1U;
        if (is(member, platform::VNErrorDomain, {6})) return 2U;
        if (is(member, platform::NSCocoaErrorDomain, {256, 257, 259, 260})) return 2U;
        return std::nullopt;
    });
}

bool isComputeFailure(const Error& error) { return failureCategory(error) == 0; }

bool mentionsComputeRuntime(std::string_view text) { return firstRuntimeMarker(text).has_value(); }

RecognitionDiagnostics diagnosticsForError(const Error& error) {
    if (const auto* failure = dynamic_cast<const RecognitionFailure*>(&error)) return failure->diagnostics();
    RecognitionTrace trace("U", "Configuration: unavailable", std::nullopt);
    return trace.makeDiagnostics(&error);
}

const platform::Logger& logger() {
    // Created on the first call and shared after that; the language makes this initialisation
    // happen once even with several threads.
    static const platform::Logger channel = platform::Logger::forCategory("TextRecognitionRecovery");
    return channel;
}

}  // namespace corvane::TextRecognitionRecovery
