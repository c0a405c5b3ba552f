/*
 * Turns a launch preparation's result into text: the kind's name, followed by the domain and code
 * of its error when it carries one.
 */
#include "TextRecognitionSupport/cache/LaunchPreparation.h"

namespace corvane::ApplicationRestart {

const char* kindName(LaunchPreparation::Kind kind) {
    switch (kind) {
        case LaunchPreparation::Kind::cacheResetFailed: return "cacheResetFailed";
        case LaunchPreparation::Kind::aborted: return "aborted";
        case LaunchPreparation::Kind::ready: return "ready";
        case LaunchPreparation::Kind::cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "unknown";
}

std::ostream& operator<<(std::ostream& out, const LaunchPreparation& preparation) {
    out << kindName(preparation.kind);
    if (preparation.error) out << "(" << preparation.error->domain() << " " << preparation.error->code() << ")";
    return out;
}

}  // namespace corvane::ApplicationRestart
