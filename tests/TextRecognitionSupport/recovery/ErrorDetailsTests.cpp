/*
 * Builds errors with chosen descriptions and chains and checks what errorDetails extracts: one
 * entry for each error in the chain up to a cap, holding that error's domain and code plus the
 * runtime name and runtime code found in its text. The table covers the text matching; the other
 * tests cover the two limits, characters read and errors walked.
 */
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "tests/support/ErrorFixtures.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Details = RecognitionDiagnostics::ErrorDetails;
using test::describedError;

Details detailsOf(const std::string& description) {
    auto details = RecognitionDiagnostics::errorDetails(*describedError("VNErrorDomain", 9, description));
    EXPECT_EQ(details.size(), 1U);
    return details.front();
}

// Runtimes are ranked, not taken by position: e5rt wins even after an earlier espresso or anecf,
// and in these rows it alone yields a code. The last argument of e5rtError( is preferred to (Code:
// n), so the row with -42 ignores the 5. A number too large for 64 bits gives no code and does not
// fall back to the later 4.
TEST(ErrorDetails, FindsTheRuntimeAndItsCode) {
    struct Case {
        std::string text;
        std::optional<std::string> runtime;
        std::optional<std::int64_t> code;
    } cases[] = {
        {"plain failure", std::nullopt, std::nullopt},
        {"E5RT: compile failed (Code: 13)", "e5rt", 13},
        {"espresso said E5RT-like things? no: ESPRESSO (Code: 13)", "e5rt", 13},
        {"ESPRESSO plan failed (Code: 13)", "espresso", std::nullopt},
        {"ANECF load failed; e5rt fallback", "e5rt", std::nullopt},
        {"anecf only", "anecf", std::nullopt},
        {"e5rtError(bundle, -7, 3)", "e5rt", 3},
        {"E5RTERROR(op,  -42 ) then E5RT (Code: 5)", "e5rt", -42},
        {"e5rtError(x, 99999999999999999999) and E5RT (Code: 4)", "e5rt", std::nullopt},
        {"e5rtError(x\n, 12) then E5RT x (code: 8)", "e5rt", 8},
        {"e5rtError(x,\n 12)", "e5rt", 12},
        {"E5RT failed\n(Code: 6)", "e5rt", std::nullopt},
    };
    for (const auto& c : cases) {
        auto details = detailsOf(c.text);
        EXPECT_EQ(details.domain, "VNErrorDomain");
        EXPECT_EQ(details.code, 9);
        EXPECT_EQ(details.runtime, c.runtime) << c.text;
        EXPECT_EQ(details.runtimeCode, c.code) << c.text;
    }
}

TEST(ErrorDetails, AMarkerPastTheFirst8192CharactersIsNotSeen) {
    // The rendering before the description is "Error Domain=VNErrorDomain Code=9 \"", so pad to
    // just inside and just outside the limit, counting multi-byte characters as one.
    const std::string prefix = "Error Domain=VNErrorDomain Code=9 \"";
    // The prefix takes 35 characters, which leaves 8157. After 8153 wide characters e5rt ends
    // exactly at character 8192; one more wide character pushes its last letter past the limit.
    const std::size_t room = 8192 - prefix.size();
    const std::string wide = "\u00e9";  // two bytes, one character

    std::string inside;
    for (std::size_t i = 0; i < room - 4; ++i) inside += wide;
    EXPECT_EQ(detailsOf(inside + "e5rt").runtime, "e5rt");

    std::string outside;
    for (std::size_t i = 0; i < room - 3; ++i) outside += wide;
    EXPECT_EQ(detailsOf(outside + "e5rt").runtime, std::nullopt);
}

TEST(ErrorDetails, ChainIsReportedOutermostFirstAndCappedAtEight) {
    auto nine = test::chain({{"D", 1}, {"D", 2}, {"D", 3}, {"D", 4}, {"D", 5}, {"D", 6}, {"D", 7}, {"D", 8},
                                {"D", 9, "e5rt"}});
    auto details = RecognitionDiagnostics::errorDetails(*nine);
    ASSERT_EQ(details.size(), 8U);
    for (std::size_t i = 0; i < details.size(); ++i) EXPECT_EQ(details[i].code, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(details.front().runtime, std::nullopt) << "the ninth error's text is not rendered either";

    // This error is its own underlying error, so only the cap ends the walk.
    auto loop = std::make_shared<test::MutableError>("Loop", 1);
    loop->setUnderlying(loop);
    EXPECT_EQ(RecognitionDiagnostics::errorDetails(*loop).size(), 8U);
    loop->breakCycle();
}

}  // namespace
}  // namespace corvane
