/*
 * Keeps settings in a map behind one mutex, held for the whole of each operation; a lookup hands
 * out a copy, which later changes to the map do not touch.
 */
#include "platform/desktop/InMemoryUserDefaults.h"

namespace platform::desktop {

std::optional<DefaultsValue> InMemoryUserDefaults::storedObject(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (const auto found = values_.find(key); found != values_.end()) return found->second;
    return std::nullopt;
}

void InMemoryUserDefaults::storeObject(std::string_view key, const DefaultsValue& value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

void InMemoryUserDefaults::removeStoredObject(std::string_view key) {
    std::lock_guard lock(mutex_);
    // The map's transparent comparator finds a string_view as it is; an absent key is left without
    // effect.
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

}  // namespace platform::desktop
