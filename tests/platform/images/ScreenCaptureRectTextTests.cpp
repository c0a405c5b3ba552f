/*
 * Checks the text form of a capture rectangle: four comma-separated integers and nothing else. The
 * table sends raw values through screenCaptureRectText, which gives back a normalised text or
 * nothing, and the last test takes parsing and formatting separately and as a round trip.
 */
#include "platform/images/ScreenCaptureRectText.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace platform::images {

// Found by argument lookup, so it stands beside the type rather than in the test's own namespace.
void PrintTo(const ScreenCaptureRect& rect, std::ostream* out) { *out << formatScreenCaptureRect(rect); }

namespace {

struct RectCase {
    std::string value;
    std::optional<std::string> expected;
};

// The quotes make leading and trailing spaces visible in test output, which is all that sets some
// rejected rows apart.
void PrintTo(const RectCase& rect, std::ostream* out) { *out << "\"" << rect.value << "\""; }

class ScreenCaptureRectValue : public ::testing::TestWithParam<RectCase> {};

TEST_P(ScreenCaptureRectValue, OnlyFourIntegersMakeARectangle) {
    EXPECT_EQ(screenCaptureRectText(GetParam().value), GetParam().expected) << "value: " << GetParam().value;
}

// Accepted numbers are rewritten: "007" becomes "7" and "-0" becomes "0". Both ends of the 32-bit
// range pass, and one step beyond either is refused, not clamped. The row with a trailing zero
// byte passes length 8, seven characters and the zero, so that the zero is part of the value.
INSTANTIATE_TEST_SUITE_P(
    Values, ScreenCaptureRectValue,
    ::testing::Values(RectCase{"10,20,300,200", "10,20,300,200"}, RectCase{"-1920,-40,800,600", "-1920,-40,800,600"},
                      RectCase{"007,0,1,2", "7,0,1,2"}, RectCase{"-0,0,0,0", "0,0,0,0"},
                      RectCase{"2147483647,0,1,1", "2147483647,0,1,1"},
                      RectCase{"-2147483648,0,1,1", "-2147483648,0,1,1"}, RectCase{"", std::nullopt},
                      RectCase{"1,2,3", std::nullopt}, RectCase{"1,2,3,4,5", std::nullopt},
                      RectCase{"1,2,3,4,", std::nullopt}, RectCase{",1,2,3,4", std::nullopt},
                      RectCase{"1,,3,4", std::nullopt}, RectCase{"1,2,3,x", std::nullopt},
                      RectCase{" 1,2,3,4", std::nullopt}, RectCase{"1,2,3,4 ", std::nullopt},
                      RectCase{"+1,2,3,4", std::nullopt}, RectCase{"1.5,2,3,4", std::nullopt},
                      RectCase{"2147483648,0,1,1", std::nullopt}, RectCase{"-2147483649,0,1,1", std::nullopt},
                      RectCase{std::string("1,2,3,4\0", 8), std::nullopt},
                      RectCase{"{{10,20},{300,200}}", std::nullopt}));

TEST(ScreenCaptureRect, FormatsWhatParsingReadsBack) {
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int. The
    // height of -1 shows that negative sizes are formatted and parsed like other numbers.
    const ScreenCaptureRect extremes{-2147483647 - 1, 0, 2147483647, -1};
    EXPECT_EQ(formatScreenCaptureRect(extremes), "-2147483648,0,2147483647,-1");
    EXPECT_EQ(parseScreenCaptureRect(formatScreenCaptureRect(extremes)), extremes);
    EXPECT_EQ(parseScreenCaptureRect("-1920,-40,800,600"), (ScreenCaptureRect{-1920, -40, 800, 600}));
    EXPECT_EQ(parseScreenCaptureRect("1,2,3"), std::nullopt);
}

}  // namespace
}  // namespace platform::images
