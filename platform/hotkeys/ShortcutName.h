#pragma once

#include <compare>
#include <cstddef>
#include <string_view>

namespace platform::hotkeys {

// The name of a global shortcut. The user's shortcut is stored under a key made from it,
// so a name is a fixed identity of the program: it can only be made from a string literal
// (at compile time), and it never dangles.
class ShortcutName {
public:
    template <std::size_t N>
    consteval ShortcutName(const char (&literal)[N])  // NOLINT(google-explicit-constructor)
        : rawValue_(literal, N - 1) {}

    constexpr std::string_view rawValue() const { return rawValue_; }

    friend constexpr bool operator==(ShortcutName, ShortcutName) = default;
    friend constexpr auto operator<=>(ShortcutName left, ShortcutName right) {
        return left.rawValue_ <=> right.rawValue_;
    }

private:
    std::string_view rawValue_;
};

}  // namespace platform::hotkeys
