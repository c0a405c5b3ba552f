/*
 * Turns a restart failure into a platform error: the enum case doubles as the numeric error code,
 * and the debug text puts the domain and case name before the base class's own description.
 */
#include "TextRecognitionSupport/cache/RestartError.h"

namespace corvane::ApplicationRestart {
namespace {

const char* caseName(RestartError::Code code) {
    switch (code) {
        case RestartError::noReplacementProcess: return "noReplacementProcess";
        case RestartError::terminationCancelled: return "terminationCancelled";
    }
    // Reached only by a Code made from a number outside the two cases.
    return "unknown";
}

}  // namespace

RestartError::RestartError(Code code) : ErrorKind(std::string(domainName), code), code_(code) {}

std::string RestartError::debugDescription() const {
    return std::string(domainName) + "." + caseName(code_) + " (" + Error::debugDescription() + ")";
}

}  // namespace corvane::ApplicationRestart
