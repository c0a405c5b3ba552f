#pragma once

#include "platform/vision/ComputeDevice.h"
#include "platform/vision/NormalizedRect.h"
#include "platform/vision/RecognitionLevel.h"

#include <map>
#include <string>
#include <vector>

namespace platform::vision {

// The revisions of the text recognizer: 1 and 2 are the older models, 3 the current one.
inline constexpr int VNRecognizeTextRequestRevision1 = 1;
inline constexpr int VNRecognizeTextRequestRevision2 = 2;
inline constexpr int VNRecognizeTextRequestRevision3 = 3;

// Everything a text request asks of a recognizer, whichever request kind carries it.
struct RecognitionConfiguration {
    int revision = VNRecognizeTextRequestRevision3;
    RecognitionLevel level = RecognitionLevel::accurate;
    std::vector<std::string> languages;  // BCP-47 identifiers, in order of preference
    std::vector<std::string> customWords;
    bool usesLanguageCorrection = true;
    bool automaticallyDetectsLanguage = false;
    float minimumTextHeight = 1.0F / 32;  // fraction of the image height
    NormalizedRect regionOfInterest = NormalizedRect::full();
    bool usesCPUOnly = false;
    ComputeDevicePins computeDevices;  // stages pinned to a device

    bool operator==(const RecognitionConfiguration&) const = default;
};

}  // namespace platform::vision
