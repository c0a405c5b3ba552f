#pragma once

#include "Corvane/pipeline/layout/TextLine.h"

#include <string_view>

namespace corvane::pipeline {

// What the separator rules and the paragraph test read where one line follows another.
// The character views point into the two lines' texts.
struct LineBoundary {
    double previousHeight = 0;
    double currentHeight = 0;
    double minimumHeight = 0;
    double previousWidth = 0;
    double blockWidth = 0;
    // 0 when the previous box contains the current one, else the space between the
    // previous line's bottom and the current line's top (negative when they overlap).
    double gap = 0;
    bool previousContainsCurrent = false;
    std::string_view previousLastCharacter;  // empty for an empty text
    std::string_view currentFirstCharacter;

    static LineBoundary between(const TextLine& previous, const TextLine& current, double blockWidth);
};

}  // namespace corvane::pipeline
