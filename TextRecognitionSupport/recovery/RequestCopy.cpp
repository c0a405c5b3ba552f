/*
 * Builds a separate request for each attempt by setting the fields one by one on a newly
 * constructed object. A setting later added to a request type therefore reaches the attempts only
 * when it is also added here.
 */
#include "TextRecognitionSupport/recovery/RequestCopy.h"

#include "platform/foundation/CapabilityProfile.h"

#include <utility>

namespace corvane::TextRecognitionRecovery {

using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;

VNRecognizeTextRequest copyLegacyRequest(const VNRecognizeTextRequest& request,
                                         VNRecognizeTextRequest::CompletionHandler completionHandler) {
    VNRecognizeTextRequest copy(request.recognizer(), std::move(completionHandler));
    copy.revision = request.revision;
    copy.recognitionLevel = request.recognitionLevel;
    copy.recognitionLanguages = request.recognitionLanguages;
    copy.customWords = request.customWords;
    copy.usesLanguageCorrection = request.usesLanguageCorrection;
    copy.minimumTextHeight = request.minimumTextHeight;
    copy.regionOfInterest = request.regionOfInterest;
    copy.preferBackgroundProcessing = request.preferBackgroundProcessing;
    // Below level 13 the copy keeps the value it was constructed with, whatever the caller's
    // request says.
    if (platform::CapabilityProfile::current().isAtLeast(13)) {
        copy.automaticallyDetectsLanguage = request.automaticallyDetectsLanguage;
    }
    return copy;
}

RecognizeTextRequest copyModernRequest(const RecognizeTextRequest& request) {
    // The revision goes in through the constructor here, while the older request takes it as a
    // field.
    RecognizeTextRequest copy(request.recognizer(), request.revision());
    copy.recognitionLevel = request.recognitionLevel;
    copy.recognitionLanguages = request.recognitionLanguages;
    copy.customWords = request.customWords;
    copy.usesLanguageCorrection = request.usesLanguageCorrection;
    copy.minimumTextHeightFraction = request.minimumTextHeightFraction;
    copy.regionOfInterest = request.regionOfInterest;
    copy.automaticallyDetectsLanguage = request.automaticallyDetectsLanguage;
    return copy;
}

}  // namespace corvane::TextRecognitionRecovery
