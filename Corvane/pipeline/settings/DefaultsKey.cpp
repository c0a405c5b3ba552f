/*
 * Connects typed keys to the standard user defaults store. The constructor registers the default
 * there, and value() picks a typed read by overload and falls back to the key's own copy of the
 * default when that read gives nothing. The store is fetched anew in each method, so a key holds
 * no store and no cached value.
 */
#include "Corvane/pipeline/settings/DefaultsKey.h"

#include "platform/desktop/UserDefaults.h"
#include "platform/foundation/Log.h"

#include <optional>

namespace corvane::pipeline {
namespace {

// The unnamed pointer is a tag that is never dereferenced: its type alone selects the overload, as
// return types cannot.
std::optional<bool> read(const platform::desktop::UserDefaults& store, const std::string& key, const bool*) {
    return store.boolValue(key);
}

std::optional<std::int64_t> read(const platform::desktop::UserDefaults& store, const std::string& key,
                                 const std::int64_t*) {
    return store.integerValue(key);
}

std::optional<std::string> read(const platform::desktop::UserDefaults& store, const std::string& key,
                                const std::string*) {
    return store.stringValue(key);
}

void reportUnreadable(const std::string& key) {
    static const platform::Logger logger = platform::Logger::forCategory("Settings");
    logger.notice({"The stored value of ", key, " is not of its kind; its default applies."});
}

}  // namespace

template <typename Value>
DefaultsKey<Value>::DefaultsKey(std::string name, Value defaultValue)
    : name_(std::move(name)), default_(std::move(defaultValue)) {
    // Uses the members, because both parameters have been moved from by now.
    platform::desktop::UserDefaults::standard()->registerDefaults({{name_, platform::desktop::DefaultsValue(default_)}});
}

template <typename Value>
Value DefaultsKey<Value>::value() const {
    const auto store = platform::desktop::UserDefaults::standard();
    if (auto stored = read(*store, name_, static_cast<const Value*>(nullptr))) return *std::move(stored);
    // Tells the two causes of a failed read apart: an absent value is normal and stays silent, a
    // present one of another type is logged.
    if (store->object(name_)) reportUnreadable(name_);
    return default_;
}

template <typename Value>
void DefaultsKey<Value>::set(const Value& value) const {
    platform::desktop::UserDefaults::standard()->set(name_, platform::desktop::DefaultsValue(value));
}

template <typename Value>
void DefaultsKey<Value>::reset() const {
    platform::desktop::UserDefaults::standard()->removeObject(name_);
}

// The member definitions are visible only here, so a further value type needs a read overload, a
// line here and an extern declaration in the header.
template class DefaultsKey<bool>;
template class DefaultsKey<std::int64_t>;
template class DefaultsKey<std::string>;

}  // namespace corvane::pipeline
