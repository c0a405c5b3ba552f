#pragma once

#include "platform/vision/BarcodeDetector.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane::pipeline {

// The text of the codes found in one image: every distinct payload once, in the order the
// codes were found, one a line, each as the code holds it. None when no code carries text:
// a code of binary data, or one whose text is empty or only white space, is no result, so
// an image holding only such codes counts as an image without codes.
std::optional<QString> barcodePayloadText(const std::vector<platform::vision::BarcodeObservation>& observations);

}  // namespace corvane::pipeline
