/*
 * Gives image decoding one log channel and redirects Leptonica's messages into it.
 */
#include "platform/vision/images/DecoderLog.h"

#include <leptonica/allheaders.h>

#include <mutex>
#include <string>

namespace platform::vision {
namespace {

void logLeptonicaMessage(const char* message) {
    // A null message becomes empty text, which is dropped below, as is one made only of line ends.
    std::string text(message == nullptr ? "" : message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) decoderLog().info({std::move(text)});
}

}  // namespace

const Logger& decoderLog() {
    static const Logger log = Logger::forCategory("ImageDecoding");
    return log;
}

void routeLeptonicaMessagesToLog() {
    static std::once_flag routed;
    // Later calls cost little, so each decoding can ask for this first.
    std::call_once(routed, [] {
        leptSetStderrHandler(&logLeptonicaMessage);
        setMsgSeverity(L_SEVERITY_ERROR);
    });
}

}  // namespace platform::vision
