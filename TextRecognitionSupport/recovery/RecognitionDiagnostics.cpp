/*
 * Gathers the facts that go into an incident record: error details, processor and display data,
 * and the state of the model cache folder. Errors are reduced to domain, code and a runtime marker
 * found by searching their text, and the text itself is then dropped. The functions keep no state
 * between calls apart from a constant label table. Values that cannot be read become absent fields
 * or a named cache state, so that a record can still be filled in.
 */
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "TextRecognitionSupport/cache/FolderOperations.h"
#include "TextRecognitionSupport/cache/RecognitionCache.h"
#include "TextRecognitionSupport/recovery/RuntimeMarkers.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/SystemInformation.h"
#include "platform/foundation/Utf8.h"

#include <charconv>
#include <memory>
#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace corvane {
namespace {

// Only this much of an error's text is searched for runtime markers.
constexpr std::size_t kErrorTextLimit = 8192;

// Patterns that carry the code of an E5RT failure, tried in this order: the number after
// the last comma of an e5rtError(...) call, then a "(Code: N)" suffix on a line naming E5RT.
constexpr const char* kE5RTCodePatterns[] = {
    R"(e5rtError\([^\n]*,\s*(-?\d+)\s*\))",
    R"(E5RT[^\n]*\(Code:\s*(-?\d+)\))",
};

// The whole string must be a number that fits 64 bits. Empty text, trailing characters, overflow
// and non-ASCII digits, which the \d of the patterns also accepts, all give nothing.
std::optional<std::int64_t> parseInteger(const std::string& digits) {
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [next, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || next != end) return std::nullopt;
    return value;
}

// The first pattern that matches decides, even if its number then fails to parse. In "e5rtError(a,
// 5, 13)" the greedy part runs to the last comma, so the result is 13; "E5RT failed (Code: 13)"
// matches only the second pattern and also gives 13.
std::optional<std::int64_t> e5rtCode(const std::string& text) {
    const auto unicodeText = icu::UnicodeString::fromUTF8(text);
    for (const char* pattern : kE5RTCodePatterns) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), UREGEX_CASE_INSENSITIVE, status));
        if (U_FAILURE(status) || !compiled) continue;
        std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(unicodeText, status));
        // A pattern that does not match, or fails while matching, only passes the turn to the next
        // one.
        if (U_FAILURE(status) || !matcher || !matcher->find(status) || U_FAILURE(status)) continue;
        std::string digits;
        matcher->group(1, status).toUTF8String(digits);
        if (U_FAILURE(status)) return std::nullopt;
        return parseInteger(digits);
    }
    return std::nullopt;
}

}  // namespace

std::vector<RecognitionDiagnostics::ErrorDetails> RecognitionDiagnostics::errorDetails(const platform::Error& error) {
    std::vector<ErrorDetails> details;
    for (const platform::Error* member : platform::errorChain(error)) {
        // The limit applies to the joined text, so a long debug description can push the localized
        // one out of the search.
        const std::string fullText = member->debugDescription() + " " + member->localizedDescription();
        const std::string text(platform::utf8Prefix(fullText, kErrorTextLimit));
        ErrorDetails entry{member->domain(), member->code(), std::nullopt, std::nullopt};
        if (auto marker = firstRuntimeMarker(text)) {
            entry.runtime = std::string(*marker);
            // The code is looked up only for this runtime; for other markers `runtimeCode` stays
            // absent even if the text holds a number.
            if (*marker == "e5rt") entry.runtimeCode = e5rtCode(text);
        }
        details.push_back(std::move(entry));
    }
    return details;
}

std::optional<std::string> RecognitionDiagnostics::cpuBrand(const std::filesystem::path& cpuinfo) {
    auto raw = platform::readCpuBrand(cpuinfo);
    // The brand is at most 1024 bytes, its terminating NUL included.
    if (!raw || raw->size() + 1 > 1024) return std::nullopt;
    // Cuts at the first NUL; without one, find gives npos and substr keeps the whole text.
    std::string bytes = raw->substr(0, raw->find('\0'));
    if (!platform::isValidUTF8(bytes)) return std::nullopt;
    std::string trimmed = platform::trimWhitespaceAndNewlines(bytes);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

RecognitionDiagnostics::Hardware RecognitionDiagnostics::currentHardware() {
    Hardware hardware;
    // Both counts come from one query, so they are either both set or both absent.
    if (auto displays = platform::displayCounts()) {
        hardware.onlineDisplayCount = displays->onlineDisplayCount();
        hardware.activeDisplayCount = displays->activeDisplayCount();
    }
    hardware.chip = cpuBrand();
    return hardware;
}

std::filesystem::path RecognitionDiagnostics::cachesDirectory() { return platform::Folders::userCaches(); }

// Looks only at whether the folder has a first entry, without walking through it. The identifier
// check sits inside the try, so a platform::Error from it becomes a cache state just like one from
// opening the folder.
RecognitionDiagnostics::E5RTCache RecognitionDiagnostics::inspectE5RTCache(
    const std::optional<std::string>& bundleIdentifier) {
    if (!bundleIdentifier || bundleIdentifier->empty()) return {E5RTCache::bundleIdentifierUnavailable{}};
    try {
        const auto folder = cachesDirectory() / validatedBundleIdentifier(bundleIdentifier) /
                            RecognitionCache::kModelCacheFolderName;
        std::error_code error;
        // The error_code form does not throw std::filesystem::filesystem_error when opening fails,
        // which the catch below would not handle; the code is rethrown as a platform error
        // instead.
        std::filesystem::directory_iterator listing(folder, error);
        if (error) platform::throwPosixError(error.value());
        // A fresh iterator equals the end iterator exactly when the folder has no entries, so an
        // empty folder gives `isEmpty` true.
        return {E5RTCache::present{listing == std::filesystem::directory_iterator()}};
    } catch (const platform::Error& error) {
        // An absent folder is an ordinary state with its own value; other errors keep their domain
        // and code.
        if (isNoSuchFileError(error)) return {E5RTCache::notFound{}};
        return {E5RTCache::inspectionFailed{error.domain(), error.code()}};
    }
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. "C" is also the state a new Attempt starts with, so one that never moves on is labelled
// "configuration failed".
const std::map<std::string, std::string>& RecognitionDiagnostics::stateLabels() {
    static const std::map<std::string, std::string> labels{
        {"C", "configuration failed"}, {"E", "recognition failed"}, {"S", "skipped"},
        {"O", "succeeded"},            {"N", "no text"},
    };
    return labels;
}

}  // namespace corvane
