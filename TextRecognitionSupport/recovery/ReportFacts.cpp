#include "TextRecognitionSupport/recovery/ReportFacts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/OperatingSystemVersion.h"

namespace corvane {

ReportFacts ReportFacts::current() {
    const auto bundle = platform::Bundle::main();
    ReportFacts facts;
    if (!bundle.shortVersion.empty()) facts.shortVersion = bundle.shortVersion;
    // No separate build number is compiled in, so the report says "unknown" for it
    // rather than repeating the version.
    facts.bundleIdentifier = bundle.identifier;
    facts.systemVersion = platform::operatingSystemVersionString();
    return facts;
}

}  // namespace corvane
