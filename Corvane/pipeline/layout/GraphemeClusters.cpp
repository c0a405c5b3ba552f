#include "Corvane/pipeline/layout/GraphemeClusters.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace corvane::pipeline::GraphemeClusters {
namespace {

// A character break iterator pointed at UTF-8 bytes, so its boundaries are byte offsets.
// Building one loads ICU's rules, so each thread keeps one and re-targets it.
class Boundaries {
public:
    explicit Boundaries(std::string_view text) : iterator_(threadIterator()) {
        UErrorCode status = U_ZERO_ERROR;
        UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        // The iterator keeps a shallow clone; the bytes themselves must outlive this object.
        iterator_.setText(utext, status);
        utext_close(utext);
        if (U_FAILURE(status)) throw std::runtime_error("ICU could not segment the text");
    }

    std::size_t first() { return offset(iterator_.first()); }
    std::size_t last() { return offset(iterator_.last()); }
    // The next or previous boundary, or nothing past either end.
    bool next(std::size_t& position) { return move(iterator_.next(), position); }
    bool previous(std::size_t& position) { return move(iterator_.previous(), position); }

private:
    static icu::BreakIterator& threadIterator() {
        thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> made(
                icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status) || !made) throw std::runtime_error("ICU has no character break rules");
            return made;
        }();
        return *iterator;
    }

    static std::size_t offset(int32_t boundary) { return static_cast<std::size_t>(boundary); }

    static bool move(int32_t boundary, std::size_t& position) {
        if (boundary == icu::BreakIterator::DONE) return false;
        position = offset(boundary);
        return true;
    }

    icu::BreakIterator& iterator_;
};

// The byte offsets where the last `count` characters of `text` start, nearest the end
// first; fewer when the text has fewer characters.
std::vector<std::size_t> lastStarts(std::string_view text, std::size_t count) {
    std::vector<std::size_t> starts;
    Boundaries boundaries(text);
    std::size_t position = boundaries.last();
    while (starts.size() < count && boundaries.previous(position)) starts.push_back(position);
    return starts;
}

}  // namespace

std::string_view firstCharacter(std::string_view text) {
    if (text.empty()) return {};
    Boundaries boundaries(text);
    std::size_t end = boundaries.first();
    if (!boundaries.next(end)) return {};
    return text.substr(0, end);
}

std::string_view lastCharacter(std::string_view text) {
    const auto starts = lastStarts(text, 1);
    return starts.empty() ? std::string_view{} : text.substr(starts.front());
}

std::size_t characterCount(std::string_view text) {
    if (text.empty()) return 0;
    Boundaries boundaries(text);
    std::size_t position = boundaries.first();
    std::size_t count = 0;
    while (boundaries.next(position)) ++count;
    return count;
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
    if (suffix.empty()) return true;
    if (!text.ends_with(suffix)) return false;
    // The bytes match; the characters match when the text breaks where the suffix does.
    const auto suffixStarts = lastStarts(suffix, suffix.size());
    const auto textStarts = lastStarts(text, suffixStarts.size());
    const std::size_t tail = text.size() - suffix.size();
    if (textStarts.size() != suffixStarts.size()) return false;
    for (std::size_t i = 0; i < textStarts.size(); ++i) {
        if (textStarts[i] != tail + suffixStarts[i]) return false;
    }
    return true;
}

std::string_view droppingLast(std::string_view text, std::size_t count) {
    if (count == 0) return text;
    const auto starts = lastStarts(text, count);
    if (starts.size() < count) return {};
    return text.substr(0, starts.back());
}

}  // namespace corvane::pipeline::GraphemeClusters
