#pragma once

namespace platform::vision {

// A rectangle in fractions of an image, from 0 to 1, with its origin at the bottom left
// and y growing upwards (the way recognition reports bounding boxes).
struct NormalizedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The whole image.
    static constexpr NormalizedRect full() { return {0, 0, 1, 1}; }

    bool operator==(const NormalizedRect&) const = default;
};

}  // namespace platform::vision
