#pragma once

#include "bench/CharacterErrorRate.h"
#include "bench/SpecialCharacters.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

// One reader's figures on one image.
struct ReadingFigures {
    CharacterErrors errors;         // line breaks count
    CharacterErrors folded;         // white space folded: the characters alone
    SpecialCharacterErrors special;
    // Our readings laid out into text as the application delivers it: with its line breaks
    // against the lines, joined against the running text. Absent for the command line.
    std::optional<CharacterErrors> withLineBreaks;
    std::optional<CharacterErrors> joined;
    double milliseconds = 0;  // the median of the timed readings
    // Our readings: per stage of readingStages(), the median of the timed readings that
    // traced it; absent where none did.
    std::vector<std::optional<double>> stages;
    std::string text;         // what it read
    std::string note;         // the recovery run's outcome, or why the reading failed
    bool failed = false;
};

// One image read by the recovery entries of both request kinds and by the command-line
// program.
struct ImageMeasurement {
    std::string name;
    std::optional<int> pixelSize;
    std::string expectedText;
    ReadingFigures older;
    ReadingFigures newer;
    ReadingFigures command;
    // The command line reading the page as a single block (`--psm 6`), on terminals only.
    std::optional<ReadingFigures> singleBlock;
};

// The highest character error rate the targets allow at a text size: 3 % below 13 px,
// 1 % from 13 px on and when the size is unknown.
double characterErrorRateLimit(const std::optional<int>& pixelSize);

}  // namespace corvane::bench
