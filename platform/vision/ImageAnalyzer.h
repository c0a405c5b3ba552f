#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace platform::vision {

// The image analyzer that reads Chinese, Japanese and Korean captures first, and any
// capture once the text requests have failed: it takes a picture and gives back its
// transcript, without models, revisions or compute devices to choose.
class ImageAnalyzer {
public:
    virtual ~ImageAnalyzer() = default;

    // The languages it reads, as BCP-47 identifiers in its own order.
    virtual std::vector<std::string> supportedTextRecognitionLanguages() const = 0;

    // Reads the text in encoded image data and returns its transcript: the lines in
    // reading order joined by "\n" (empty when there is no text). `locales` are the
    // languages to read, most preferred first; with none it chooses. Blocks; throws
    // platform::Error values in the Foundation form, and platform::CancellationError when
    // `stopToken` is stopped while it works.
    virtual std::string analyze(std::span<const std::uint8_t> imageData, const std::vector<std::string>& locales,
                                std::stop_token stopToken) = 0;
};

}  // namespace platform::vision
