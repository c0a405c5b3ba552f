#pragma once

#include "platform/desktop/UserDefaults.h"

#include <map>
#include <mutex>
#include <string>

namespace platform::desktop {

// Settings that live in memory only: the store before the application installs its own,
// and the store of tests.
class InMemoryUserDefaults final : public UserDefaults {
protected:
    std::optional<DefaultsValue> storedObject(std::string_view key) const override;
    void storeObject(std::string_view key, const DefaultsValue& value) override;
    void removeStoredObject(std::string_view key) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue, std::less<>> values_;
};

}  // namespace platform::desktop
