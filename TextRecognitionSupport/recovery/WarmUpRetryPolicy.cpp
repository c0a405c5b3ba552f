/*
 * Uses `retries` as an index into the delays: three misses in a row give 60, 300 and 900, and a
 * fourth gives nothing.
 */
#include "TextRecognitionSupport/recovery/WarmUpRetryPolicy.h"

namespace corvane {

const std::vector<double>& WarmUpRetryPolicy::defaultDelays() {
    static const std::vector<double> delays{60, 300, 900};
    return delays;
}

std::optional<double> WarmUpRetryPolicy::nextDelay(bool didRunPrimaryPath) {
    if (didRunPrimaryPath) {
        retries = 0;
        return std::nullopt;
    }
    if (retries >= delays.size()) return std::nullopt;
    return delays[retries++];
}

}  // namespace corvane
