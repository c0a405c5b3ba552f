/*
 * Builds the priority text from the class of the calling thread, which one switch turns into a
 * name and another into a number.
 */
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"

#include "platform/foundation/PriorityClass.h"

namespace corvane::RecognitionActivity {
namespace {

using platform::PriorityClass;

const char* className(PriorityClass priorityClass) {
    switch (priorityClass) {
    case PriorityClass::userInteractive: return "userInteractive";
    case PriorityClass::userInitiated: return "userInitiated";
    // The text differs from the enumerator here: `standard` is written as "default".
    case PriorityClass::standard: return "default";
    case PriorityClass::utility: return "utility";
    case PriorityClass::background: return "background";
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumerators.
    case PriorityClass::unspecified: break;
    }
    return "unspecified";
}

// The raw values of the platform's task priorities.
unsigned taskPriorityRawValue(PriorityClass priorityClass) {
    switch (priorityClass) {
    case PriorityClass::userInteractive: return 33;
    case PriorityClass::userInitiated: return 25;
    case PriorityClass::standard: return 21;
    case PriorityClass::utility: return 17;
    case PriorityClass::background: return 9;
    case PriorityClass::unspecified: break;
    }
    return 0;
}

}  // namespace

std::string priorityDescription() {
    // Read once so that both halves describe the same class: `utility` gives "threadQoS=utility;
    // taskPriority=17".
    const PriorityClass priorityClass = platform::currentPriorityClass();
    return std::string("threadQoS=") + className(priorityClass) +
           "; taskPriority=" + std::to_string(taskPriorityRawValue(priorityClass));
}

}  // namespace corvane::RecognitionActivity
