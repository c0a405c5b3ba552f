/*
 * Checks that a request to draw one page survives being written as command-line arguments and read
 * back. The three arguments are the page index, the resolution and the pixel cap, in that order.
 * Parsing yields a whole request or none.
 */
#include "Corvane/helpers/PdfPageCommand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::helpers {
namespace {

std::optional<PdfPageRequest> parsed(const std::vector<std::string>& arguments) {
    // The views borrow the strings in arguments, which outlive the parse.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    return parsePdfPageArguments(views);
}

TEST(PdfPageCommand, ARequestComesBackAsItWasAskedFor) {
    // A fitted resolution has as many digits as a double holds; the child must draw at it exactly.
    for (const PdfPageRequest& request : {PdfPageRequest{0, {}}, PdfPageRequest{299, {36.0, 250'000}},
                                          PdfPageRequest{7, {160.65506276009071, 40'000'000}}}) {
        const auto back = parsed(pdfPageArguments(request));
        ASSERT_TRUE(back) << pdfPageArguments(request)[1];
        EXPECT_EQ(back->index, request.index);
        // Exact equality is meant here: written with six decimals, 160.65506276009071 would come
        // back as 160.655063.
        EXPECT_EQ(back->rendering.dotsPerInch, request.rendering.dotsPerInch);
        EXPECT_EQ(back->rendering.maximumPagePixels, request.rendering.maximumPagePixels);
    }
}

TEST(PdfPageCommand, RefusesAnythingButThreeWellFormedNumbers) {
    // Besides wrong counts, the rows hold a negative index, resolutions that are zero, negative or
    // not finite, an empty cap, an exponent where a whole number belongs, a trailing space, and a
    // cap too large for 64 bits.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"0", "200"}, {"0", "200", "40000000", "extra"}, {"-1", "200", "40000000"},
             {"x", "200", "40000000"}, {"0", "0", "40000000"}, {"0", "-200", "40000000"}, {"0", "inf", "40000000"},
             {"0", "nan", "40000000"}, {"0", "200", "0"}, {"0", "200", "4e7"}, {"0 ", "200", "40000000"},
             {"0", "200", "99999999999999999999"}}) {
        std::string shown;
        // The quotes make the trailing space in "0 " visible in a failure message.
        for (const auto& argument : arguments) shown += "'" + argument + "' ";
        EXPECT_FALSE(parsed(arguments)) << shown;
    }
}

}  // namespace
}  // namespace corvane::helpers
