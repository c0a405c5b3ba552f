/*
 * Maps the first preferred language of the system to a recognition language. The identifier is cut
 * into lower-case pieces, the first piece is the key into a table and the others only decide
 * between traditional and simplified Chinese. The table is rebuilt on each call, since its content
 * depends on that choice and on the capability profile. Every miss, from an empty list to an
 * unknown base, ends at the fallback.
 */
#include "Corvane/pipeline/settings/DefaultRecognitionLanguage.h"

#include "platform/desktop/PreferredLanguages.h"
#include "platform/foundation/CapabilityProfile.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace corvane::pipeline {
namespace {

constexpr std::string_view fallbackLanguage = "en-US";

std::string lowercased(std::string_view text) {
    std::string result(text);
    // Only ASCII letters change, whatever the locale, which is enough for the table's keys and the
    // script marks.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

// The pieces of a language identifier, lower-cased, split at "-" and "_", empty ones dropped.
std::vector<std::string> identifierPieces(std::string_view identifier) {
    std::vector<std::string> pieces;
    while (!identifier.empty()) {
        const auto separator = identifier.find_first_of("-_");
        // A separator at position 0 means an empty piece, which is skipped. "zh-Hant_TW" gives
        // "zh", "hant", "tw"; without a separator the whole rest is the last piece.
        if (separator != 0) pieces.push_back(lowercased(identifier.substr(0, separator)));
        if (separator == std::string_view::npos) break;
        identifier.remove_prefix(separator + 1);
    }
    return pieces;
}

bool isTraditional(const std::set<std::string>& qualifiers) {
    return std::any_of(qualifiers.begin(), qualifiers.end(), [](const std::string& q) {
        return q == "hant" || q == "tw" || q == "hk" || q == "mo";
    });
}

std::map<std::string, std::string> languageTable(bool traditional, platform::CapabilityProfile profile) {
    std::map<std::string, std::string> table{
        {"en", "en-US"}, {"fr", "fr-FR"}, {"it", "it-IT"}, {"de", "de-DE"}, {"es", "es-ES"}, {"pt", "pt-BR"},
        {"zh", traditional ? "zh-Hant" : "zh-Hans"},
    };
    // A base missing under a lower profile falls back: "ko-KR" gives "ko-KR" from 13 on, but
    // "en-US" on 12.
    if (profile.isAtLeast(13)) {
        table.insert({{"yue", traditional ? "yue-Hant" : "yue-Hans"},
                      {"ko", "ko-KR"},
                      {"ja", "ja-JP"},
                      {"ru", "ru-RU"},
                      {"uk", "uk-UA"}});
    }
    if (profile.isAtLeast(14)) table.insert({{"th", "th-TH"}, {"vi", "vi-VT"}});
    if (profile.isAtLeast(15)) table.insert({{"ar", "ar-SA"}, {"ars", "ars-SA"}});
    return table;
}

}  // namespace

std::string defaultRecognitionLanguage(const std::vector<std::string>& preferredLanguages) {
    if (preferredLanguages.empty()) return std::string(fallbackLanguage);
    // Later entries are not tried: {"sv-SE", "de-DE"} gives "en-US", because "sv" has no row.
    const auto pieces = identifierPieces(preferredLanguages.front());
    if (pieces.empty()) return std::string(fallbackLanguage);
    // The check above guarantees a first piece, so begin() + 1 is valid; with a single piece the
    // set is empty.
    const std::set<std::string> qualifiers(pieces.begin() + 1, pieces.end());
    const auto table = languageTable(isTraditional(qualifiers), platform::CapabilityProfile::current());
    const auto found = table.find(pieces.front());
    // The user's region is not kept: "pt-PT" finds the row "pt" and gives "pt-BR".
    return found == table.end() ? std::string(fallbackLanguage) : found->second;
}

std::string defaultRecognitionLanguage() { return defaultRecognitionLanguage(platform::desktop::preferredLanguages()); }

}  // namespace corvane::pipeline
