#pragma once

#include "platform/foundation/ScopedOverride.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::desktop {

// A settings value as the store keeps it: a Boolean, an integer or a string.
using DefaultsValue = std::variant<bool, std::int64_t, std::string>;

// The user's settings: stored values, and under them a registration domain of defaults
// that lives only in this object (and so only in the running process). Safe to use from
// any thread.
//
// Typed reads accept the spellings a settings file gives back after a restart: a Boolean
// read takes "true"/"false", "yes"/"no" and "1"/"0" in any case and the integers 0 and 1;
// an integer read takes a string that is a whole decimal integer. Anything else reads as
// no value.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value, else the registered default, else none.
    std::optional<DefaultsValue> object(std::string_view key) const;
    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::int64_t> integerValue(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;
    // The plain Boolean read: an absent or unreadable value reads as false.
    bool boolForKey(std::string_view key) const { return boolValue(key).value_or(false); }

    void set(std::string_view key, DefaultsValue value) { storeObject(key, value); }
    void removeObject(std::string_view key) { removeStoredObject(key); }
    // Adds to (or replaces in) the registration domain; nothing is stored.
    void registerDefaults(const std::map<std::string, DefaultsValue>& defaults);

    // The process's settings. Until the application installs its store, an empty one
    // that keeps values in memory.
    static std::shared_ptr<UserDefaults> standard();
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
    // Installs `defaults` and returns the store it replaces.
    static std::shared_ptr<UserDefaults> exchangeStandard(std::shared_ptr<UserDefaults> defaults);

protected:
    // The value written under `key`, or none; never a registered default.
    virtual std::optional<DefaultsValue> storedObject(std::string_view key) const = 0;
    // Writes `value` under `key`, replacing what was there.
    virtual void storeObject(std::string_view key, const DefaultsValue& value) = 0;
    // Forgets the value written under `key`; nothing happens when there is none.
    virtual void removeStoredObject(std::string_view key) = 0;

private:
    mutable std::mutex registrationMutex_;
    std::map<std::string, DefaultsValue, std::less<>> registrationDomain_;
};

// Installs `defaults` as the standard store for the lifetime of the object (tests).
using ScopedStandardUserDefaults = ScopedOverride<std::shared_ptr<UserDefaults>, &UserDefaults::exchangeStandard>;

}  // namespace platform::desktop
