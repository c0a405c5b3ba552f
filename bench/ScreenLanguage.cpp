/*
 * Chooses recognition settings from an image's name and detects spaces that do not belong in
 * Chinese or Japanese text.
 */
#include "bench/ScreenLanguage.h"

#include "bench/ScreenKind.h"

#include <QtCore/QString>

namespace corvane::bench {
namespace {

// Hangul is not included, as Korean puts spaces between words.
bool hanOrKana(QChar::Script script) {
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
}

}  // namespace

ScreenLanguage screenLanguage(std::string_view imageName) {
    const std::string kind = screenKind(imageName);
    // The comparison is exact: "hans-menu" selects Chinese, while "Hans-menu" falls through to
    // English.
    if (kind == "hans") return {"zh-Hans", "chi_sim+eng", true};
    if (kind == "hant") return {"zh-Hant", "chi_tra+eng", true};
    if (kind == "ja") return {"ja-JP", "jpn+eng", true};
    if (kind == "ko") return {"ko-KR", "kor+eng", true};
    return {"en-US", "eng", false};
}

bool spacedBetweenHanOrKana(std::string_view text) {
    // Works on code points, so a Han character outside the basic plane is judged whole and not as
    // two surrogates.
    const auto codePoints = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    bool afterHanOrKana = false;  // the last character that is not white space
    bool spaceSince = false;
    for (const char32_t codePoint : codePoints) {
        // Has to come before the isSpace test, which is true for a line break as well.
        if (codePoint == U'\n') {
            afterHanOrKana = false;
            spaceSince = false;
            continue;
        }
        if (QChar::isSpace(codePoint)) {
            spaceSince = true;
            continue;
        }
        const bool current = hanOrKana(QChar::script(codePoint));
        if (current && afterHanOrKana && spaceSince) return true;
        // Another character in between breaks the pair: Han, space, "a", space, Han gives false.
        afterHanOrKana = current;
        spaceSince = false;
    }
    return false;
}

}  // namespace corvane::bench
