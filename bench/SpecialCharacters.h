#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::bench {

// The characters screen text readers most often get wrong, by kind.
enum class SpecialKind : std::size_t {
    quote,       // ' " ‘ ’ “ ”, straight and curly kept apart
    bullet,      // •
    dash,        // - – —
    ellipsis,    // …
    mark,        // ™ ©
    lookalike,   // 0 O 1 l I standing next to a letter or digit
    code,        // { } [ ] < > | \ ` ~
    bracketLine, // a line of brackets alone, as "}" or "];" closing a block of code
};

inline constexpr std::size_t kSpecialKinds = 8;

// "quote", "bullet", ...
std::string specialKindName(SpecialKind kind);

// The kind of `text[index]`, if it is special there. A lookalike counts only beside a
// letter or digit ("v1.0l", "O0"), where a reader cannot tell it from the context.
std::optional<SpecialKind> specialKindAt(std::u32string_view text, std::size_t index);

// Special characters of the expected text, and those a reading did not reproduce exactly.
struct SpecialCharacterErrors {
    std::array<std::size_t, kSpecialKinds> expected{};
    std::array<std::size_t, kSpecialKinds> missed{};

    std::size_t expectedTotal() const;
    std::size_t missedTotal() const;
    SpecialCharacterErrors& operator+=(const SpecialCharacterErrors& other);
};

// Aligns the folded texts by a least-cost edit script (matches preferred among the cheapest
// scripts) and counts every special character of `expected` that is not matched by the same
// character: substituted (a straight quote read as a curly one) or dropped. A line of
// `expected` holding nothing but brackets and punctuation counts once more, as a bracket
// line, missed unless a line of `recognized` after the last one found reads the same.
SpecialCharacterErrors specialCharacterErrors(std::string_view expected, std::string_view recognized);

}  // namespace corvane::bench
