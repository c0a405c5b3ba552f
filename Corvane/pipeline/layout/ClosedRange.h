#pragma once

namespace corvane::pipeline {

// A closed interval of numbers. NaN lies in no range.
struct ClosedRange {
    double lowerBound = 0;
    double upperBound = 0;

    bool contains(double value) const { return lowerBound <= value && value <= upperBound; }
};

}  // namespace corvane::pipeline
