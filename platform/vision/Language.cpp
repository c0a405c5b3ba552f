/*
 * Wraps ICU's locale functions. The constructor first turns the identifier into an ICU locale ID
 * and then derives the BCP-47 tag from that ID, so "en_US" and "en-US" end with the same tag and
 * compare equal. The accessors query the stored locale ID, and the minimal and maximal forms pass
 * through the same tag conversion. A failing ICU call shows as an absent part or a fallback
 * string, not as an error.
 */
#include "platform/vision/Language.h"

#include <unicode/uloc.h>

#include <array>

namespace platform::vision {
namespace {

// One byte more than ICU is told about, so the zero-filled buffer keeps a final NUL.
constexpr std::size_t kBufferSize = ULOC_FULLNAME_CAPACITY + 1;

// Runs one ICU call that writes into a fixed buffer. An error, a result that leaves no room for
// its terminator and an empty result all come back as absent.
template <class Call>
std::optional<std::string> readString(Call call) {
    std::array<char, kBufferSize> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = call(buffer.data(), static_cast<int32_t>(buffer.size() - 1), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string localeIDFor(std::string_view identifier) {
    const std::string text(identifier);
    // A BCP-47 tag has no underscore, so text with one goes straight to canonicalization.
    if (text.find('_') == std::string::npos) {
        std::array<char, kBufferSize> buffer{};
        int32_t parsed = 0;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uloc_forLanguageTag(text.c_str(), buffer.data(), static_cast<int32_t>(buffer.size() - 1),
                                                   &parsed, &status);
        // ICU can stop at a malformed subtag and still report success, so the parsed length must
        // cover the whole text. Otherwise the rest would be dropped silently.
        if (U_SUCCESS(status) && parsed == static_cast<int32_t>(text.size()) && length > 0) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
    }
    auto canonical = readString([&](char* out, int32_t capacity, UErrorCode* status) {
        return uloc_canonicalize(text.c_str(), out, capacity, status);
    });
    return canonical.value_or(text);
}

std::string languageTagFor(const std::string& localeID, std::string_view fallback) {
    auto tag = readString([&](char* out, int32_t capacity, UErrorCode* status) {
        // The `false` turns off strict mode, so ICU leaves out parts it cannot express instead of
        // failing.
        return uloc_toLanguageTag(localeID.c_str(), out, capacity, false, status);
    });
    return tag.value_or(std::string(fallback));
}

}  // namespace

// identifier_ is computed from localeID_, which works because localeID_ is declared first in the
// class; keep that order. An empty identifier bypasses ICU and leaves both strings empty.
Language::Language(std::string_view identifier)
    : localeID_(identifier.empty() ? std::string() : localeIDFor(identifier)),
      identifier_(identifier.empty() ? std::string() : languageTagFor(localeID_, identifier)) {}

std::optional<std::string> Language::languageCode() const {
    return readString([&](char* out, int32_t capacity, UErrorCode* status) {
        return uloc_getLanguage(localeID_.c_str(), out, capacity, status);
    });
}

// "zh_Hant_TW" gives "Hant". For "zh_TW" ICU writes nothing, which readString turns into absent.
std::optional<std::string> Language::script() const {
    return readString([&](char* out, int32_t capacity, UErrorCode* status) {
        return uloc_getScript(localeID_.c_str(), out, capacity, status);
    });
}

std::optional<std::string> Language::region() const {
    return readString([&](char* out, int32_t capacity, UErrorCode* status) {
        return uloc_getCountry(localeID_.c_str(), out, capacity, status);
    });
}

std::string Language::minimalIdentifier() const {
    if (localeID_.empty()) return identifier_;
    auto minimal = readString([&](char* out, int32_t capacity, UErrorCode* status) {
        return uloc_minimizeSubtags(localeID_.c_str(), out, capacity, status);
    });
    // ICU answers with a locale ID, so it is converted back to a tag: "zh_Hans_CN" shrinks to
    // "zh". If ICU fails, the full identifier stands.
    return minimal ? languageTagFor(*minimal, identifier_) : identifier_;
}

std::string Language::maximalIdentifier() const {
    if (localeID_.empty()) return identifier_;
    auto maximal = readString([&](char* out, int32_t capacity, UErrorCode* status) {
        return uloc_addLikelySubtags(localeID_.c_str(), out, capacity, status);
    });
    return maximal ? languageTagFor(*maximal, identifier_) : identifier_;
}

}  // namespace platform::vision
