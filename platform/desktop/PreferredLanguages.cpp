/*
 * Builds an ordered list of language tags without duplicates from the environment. Each raw name
 * goes through languageFromLocaleName(), and addLanguage() drops empty results and tags already
 * listed, so the first mention decides the rank.
 */
#include "platform/desktop/PreferredLanguages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform::desktop {
namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

void addLanguage(std::vector<std::string>& languages, std::string_view localeName) {
    std::string language = languageFromLocaleName(localeName);
    if (language.empty() || std::find(languages.begin(), languages.end(), language) != languages.end()) return;
    languages.push_back(std::move(language));
}

}  // namespace

std::string languageFromLocaleName(std::string_view localeName) {
    // Without the mark, find() gives npos and the whole name stays. "sr_RS.UTF-8@latin" is cut to
    // "sr_RS.UTF-8", then to "sr_RS", and ends as "sr-RS".
    localeName = localeName.substr(0, localeName.find('@'));
    localeName = localeName.substr(0, localeName.find('.'));
    if (localeName == "C" || localeName == "POSIX") return "en";
    std::string language(localeName);
    std::replace(language.begin(), language.end(), '_', '-');
    return language;
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    std::string_view list = environment("LANGUAGE");
    // "de_AT::en" yields "de_AT", an empty entry that is dropped, and "en".
    while (!list.empty()) {
        const auto colon = list.find(':');
        addLanguage(languages, list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment(name); !value.empty()) {
            addLanguage(languages, value);
            // The first variable set ends the search, even if its language was already listed.
            break;
        }
    }
    return languages;
}

}  // namespace platform::desktop
