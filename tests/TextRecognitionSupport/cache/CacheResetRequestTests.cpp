/*
 * Checks the JSON form of a reset request in both directions. One test encodes a request, inspects
 * the text with an independent parser and decodes it again. The table then feeds hand-made texts
 * to decode and expects either the parsed values or a Cocoa error code, which differs for a
 * missing key and for unusable content.
 */
#include "TextRecognitionSupport/cache/CacheResetRequest.h"
#include "platform/foundation/Error.h"
#include "tests/support/CaseName.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace corvane {
namespace {

// Contains letters in upper case, so the lower-case row below really tests the conversion.
const std::string kID = "6F1C2B7E-3D4A-4E8B-9C0D-112233445566";

TEST(CacheResetRequest, IsWrittenAsOneCompactObjectOfFourKeysAndReadsBackEqual) {
    const CacheResetRequest request{kID, 31337, 736248600.123456, true};
    const std::string text = request.encoded();
    // Compact means no blank and no line break anywhere in the text.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << text;

    const auto object = nlohmann::json::parse(text);
    EXPECT_EQ(object.size(), 4U);
    EXPECT_EQ(object.at("id"), kID);
    EXPECT_EQ(object.at("parentPID"), 31337);
    // Compared exactly, not within a tolerance: the written digits must give back the same double.
    EXPECT_EQ(object.at("createdAt").get<double>(), 736248600.123456);
    EXPECT_EQ(object.at("isCancelled"), true);

    EXPECT_EQ(CacheResetRequest::decode(text), request) << "the date survives to the last bit";
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::int64_t error;  // 0: decodes; else the NSCocoaErrorDomain code
    // Rows that leave this out use 7 in their text; the two rows at the limits of the range set
    // their own value.
    std::int32_t parentPID = 7;
};

class DecodeRequest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRequest, NeedsAllFourKeysOfTheirKinds) {
    const auto& row = GetParam();
    // Rows that decode have only their id and parentPID compared; for date and flag it is enough
    // that decode accepts them.
    if (row.error == 0) {
        const auto request = CacheResetRequest::decode(row.text);
        EXPECT_EQ(request.id, kID) << "ids read in their upper-case form";
        EXPECT_EQ(request.parentPID, row.parentPID);
        return;
    }
    EXPECT_EQ(test::thrownCode(platform::NSCocoaErrorDomain, [&] { CacheResetRequest::decode(row.text); }), row.error);
}

// Builds an object from raw JSON fragments, so text values must bring their own quotes and a row
// can put a value of the wrong kind under a key. An empty argument leaves its key out: an empty
// flag gives an object that ends after createdAt.
std::string object(const std::string& id, const std::string& pid, const std::string& date, const std::string& flag,
                   const std::string& extra = "") {
    std::string text = "{";
    const auto add = [&](const std::string& pair) {
        if (pair.empty()) return;
        // A length above 1 means that something already follows the opening brace, so a comma is
        // due.
        if (text.size() > 1) text += ",";
        text += pair;
    };
    add(id.empty() ? "" : "\"id\":" + id);
    add(pid.empty() ? "" : "\"parentPID\":" + pid);
    add(date.empty() ? "" : "\"createdAt\":" + date);
    add(flag.empty() ? "" : "\"isCancelled\":" + flag);
    add(extra);
    return text + "}";
}

// Must stay below kID, because constants at this level are initialised from top to bottom within a
// file.
const std::string kQuotedID = "\"" + kID + "\"";
const std::string kLowerID = "\"6f1c2b7e-3d4a-4e8b-9c0d-112233445566\"";

// A missing key gives 4865; a value of the wrong kind or range, or text that is not one whole JSON
// object, gives 4864. The process id must fit 32 signed bits, so 2147483647 decodes and 2147483648
// does not. The date 1e400 is beyond a double. The truncated row keeps 40 characters: 7 up to the
// id's opening quote and 33 of its 36 characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeRequest,
    ::testing::Values(
        DecodeCase{"complete", object(kQuotedID, "7", "736248600.5", "false"), 0},
        DecodeCase{"lowerCaseID", object(kLowerID, "7", "1", "false"), 0},
        DecodeCase{"integerDate", object(kQuotedID, "7", "736248600", "true"), 0},
        DecodeCase{"extraKey", object(kQuotedID, "7", "1", "false", "\"note\":[1,2]"), 0},
        DecodeCase{"keysInAnyOrderWithSpaces",
                   "{ \"isCancelled\" : false, \"createdAt\" : 1, \"parentPID\" : 7, \"id\" : " + kQuotedID +
                       " }\n",
                   0},
        DecodeCase{"largestPID", object(kQuotedID, "2147483647", "1", "false"), 0, 2147483647},
        DecodeCase{"smallestPID", object(kQuotedID, "-2147483648", "1", "false"), 0, -2147483648},
        DecodeCase{"withoutCancelledFlag", object(kQuotedID, "7", "1", ""), 4865},
        DecodeCase{"withoutID", object("", "7", "1", "false"), 4865},
        DecodeCase{"withoutPID", object(kQuotedID, "", "1", "false"), 4865},
        DecodeCase{"withoutDate", object(kQuotedID, "7", "", "false"), 4865},
        DecodeCase{"pidTooLarge", object(kQuotedID, "2147483648", "1", "false"), 4864},
        DecodeCase{"pidTooSmall", object(kQuotedID, "-2147483649", "1", "false"), 4864},
        DecodeCase{"pidWithFraction", object(kQuotedID, "7.5", "1", "false"), 4864},
        DecodeCase{"pidAsText", object(kQuotedID, "\"7\"", "1", "false"), 4864},
        DecodeCase{"idNotAUUID", object("\"not-a-uuid\"", "7", "1", "false"), 4864},
        DecodeCase{"idAsNumber", object("12", "7", "1", "false"), 4864},
        DecodeCase{"dateAsText", object(kQuotedID, "7", "\"2024-05-01\"", "false"), 4864},
        DecodeCase{"dateOutOfRange", object(kQuotedID, "7", "1e400", "false"), 4864},
        DecodeCase{"flagAsNumber", object(kQuotedID, "7", "1", "0"), 4864},
        DecodeCase{"nullFlag", object(kQuotedID, "7", "1", "null"), 4864},
        DecodeCase{"array", "[" + kQuotedID + "]", 4864},
        DecodeCase{"truncated", object(kQuotedID, "7", "1", "false").substr(0, 40), 4864},
        DecodeCase{"empty", "", 4864},
        DecodeCase{"trailingGarbage", object(kQuotedID, "7", "1", "false") + "x", 4864}),
    test::CaseName());

}  // namespace
}  // namespace corvane
