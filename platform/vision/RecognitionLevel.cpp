/*
 * Gives a recognition level its name as text; a value outside the enumerators gives "unknown".
 */
#include "platform/vision/RecognitionLevel.h"

namespace platform::vision {

std::string_view description(RecognitionLevel level) {
    switch (level) {
        case RecognitionLevel::accurate: return "accurate";
        case RecognitionLevel::fast: return "fast";
    }
    return "unknown";
}

}  // namespace platform::vision
