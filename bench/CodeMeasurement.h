#pragma once

#include "bench/PayloadMatching.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

// One reader's result on one image.
struct CodeReading {
    std::vector<std::optional<std::string>> payloads;  // one a code found; none: no text payload
    double milliseconds = 0;                           // the median of the timed readings
    bool failed = false;
    std::string note;  // why it failed
};

// One image read by our detector and by zbarimg.
struct CodeMeasurement {
    std::string name;
    std::vector<std::string> expectedPayloads;
    CodeReading ours;
    CodeReading zbar;

    PayloadTally oursTally() const { return tallyPayloads(expectedPayloads, ours.payloads); }
    PayloadTally zbarTally() const { return tallyPayloads(expectedPayloads, zbar.payloads); }
};

}  // namespace corvane::bench
