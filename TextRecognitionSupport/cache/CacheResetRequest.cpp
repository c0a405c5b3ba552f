/*
 * Turns a reset request into JSON text and back, refusing text that does not hold all four fields
 * with the right types. Decoding first establishes that the text is a JSON object, then takes each
 * field through required, which finds it, and a decoder of its own, which checks its type and
 * range. Each refusal leaves through throwDecodingError, so a caller has one error type to catch
 * and can tell a missing key from a bad value by the code.
 */
#include "TextRecognitionSupport/cache/CacheResetRequest.h"

#include "platform/foundation/CanonicalUuid.h"
#include "platform/foundation/Error.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace corvane {
namespace {

using nlohmann::json;

// The coder errors of the system's own decoder, so that callers judge them the same way.
constexpr std::int64_t kReadCorrupt = 4864;
constexpr std::int64_t kValueNotFound = 4865;

// Being noreturn, this lets decodePID end on a call to it without a return value.
[[noreturn]] void throwDecodingError(std::int64_t code, const std::string& detail) {
    const std::string description = code == kValueNotFound
                                        ? "The data couldn\u2019t be read because it is missing."
                                        : "The data couldn\u2019t be read because it isn\u2019t in the correct format.";
    throw platform::Error(std::string(platform::NSCocoaErrorDomain), code,
                          {{std::string(platform::NSLocalizedDescriptionKey), description},
                           {"NSDebugDescription", detail}});
}

// A key that is present with the value null counts as found; the field's decoder then refuses it
// with 4864 rather than 4865.
const json& required(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) throwDecodingError(kValueNotFound, std::string("No value for key \"") + key + "\".");
    return *found;
}

// Returns the canonical spelling rather than the text as read, so the store can compare ids with
// plain string equality.
std::string decodeID(const json& value) {
    if (!value.is_string()) throwDecodingError(kReadCorrupt, "\"id\" is not a string.");
    auto id = platform::canonicalUUIDString(value.get_ref<const std::string&>());
    if (!id) throwDecodingError(kReadCorrupt, "\"id\" is not a UUID.");
    return *id;
}

std::int32_t decodePID(const json& value) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this test must come first. Read as signed, 18446744073709551615 would turn into
    // -1 and pass the range check. Here 2147483647 is accepted, while 2147483648 falls through to
    // the throw, as does 12.0, which is a floating-point value.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(highest)) return static_cast<std::int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= lowest && number <= highest) return static_cast<std::int32_t>(number);
    }
    throwDecodingError(kReadCorrupt, "\"parentPID\" is not a 32-bit integer.");
}

// Whole numbers are accepted too: 5 reads as 5.0.
double decodeDate(const json& value) {
    if (!value.is_number()) throwDecodingError(kReadCorrupt, "\"createdAt\" is not a number.");
    return value.get<double>();
}

bool decodeFlag(const json& value) {
    if (!value.is_boolean()) throwDecodingError(kReadCorrupt, "\"isCancelled\" is not a boolean.");
    return value.get<bool>();
}

}  // namespace

std::string CacheResetRequest::encoded() const {
    // Each inner pair starts with a string, which makes the library build an object and not an
    // array of arrays.
    const json object = {{"id", id}, {"parentPID", parentPID}, {"createdAt", createdAt}, {"isCancelled", isCancelled}};
    return object.dump();
}

CacheResetRequest CacheResetRequest::decode(std::string_view text) {
    // The last argument turns the parser's own exceptions off; bad text comes back as a discarded
    // value and is reported as a platform::Error like the other failures.
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded()) throwDecodingError(kReadCorrupt, "The text is not valid JSON.");
    if (!object.is_object()) throwDecodingError(kReadCorrupt, "The text is not a JSON object.");
    CacheResetRequest request;
    request.id = decodeID(required(object, "id"));
    request.parentPID = decodePID(required(object, "parentPID"));
    request.createdAt = decodeDate(required(object, "createdAt"));
    request.isCancelled = decodeFlag(required(object, "isCancelled"));
    return request;
}

}  // namespace corvane
