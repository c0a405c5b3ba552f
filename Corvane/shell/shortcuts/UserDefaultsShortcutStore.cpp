/*
 * Forwards each read and write directly to the standard user defaults; the store keeps no copy, so
 * nothing here can go stale.
 */
#include "Corvane/shell/shortcuts/UserDefaultsShortcutStore.h"

#include "platform/desktop/UserDefaults.h"

namespace corvane::shell {

std::optional<std::string> UserDefaultsShortcutStore::text(std::string_view key) const {
    return platform::desktop::UserDefaults::standard()->stringValue(key);
}

void UserDefaultsShortcutStore::setText(std::string_view key, const std::string& text) {
    platform::desktop::UserDefaults::standard()->set(key, text);
}

}  // namespace corvane::shell
