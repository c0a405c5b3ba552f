#pragma once

#include <string>
#include <string_view>

namespace corvane::TextRecognitionRecovery {

// What two language identifiers are matched by: the language code and the script,
// lower-cased and joined by "-" ("zh-hans"), so that a request for British English finds
// a model's "en-US" and a difference in letter case never matters.
//
// From the version-13 interfaces on, a language value fills in its likely script ("en-US"
// gives "en-latn", "zh-TW" gives "zh-hant"). The version-12 locale reports only a written
// script ("en-US" gives "en-"), except that Chinese without one takes it from the region:
// "Hant" in Taiwan, Hong Kong and Macao, "Hans" elsewhere.
//
// An identifier that cannot be read gives a key made of whatever the parser reports, at
// worst the whole identifier, lower-cased, followed by "-".
std::string languageKey(std::string_view identifier);

}  // namespace corvane::TextRecognitionRecovery
