/*
 * Answers typed reads of the settings and holds the process-wide store. The typed reads go through
 * object(), which finds a value, and then convert it or report none. The mutex covers the
 * registration domain alone: it is not held while a subclass looks up or writes stored values, so
 * the subclass must guard those itself.
 */
#include "platform/desktop/UserDefaults.h"

#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/foundation/ProcessSlot.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace platform::desktop {
namespace {

std::string lowercased(std::string text) {
    // Changes ASCII letters only, so the result does not depend on the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::optional<bool> boolFromString(const std::string& text) {
    const std::string spelled = lowercased(text);
    if (spelled == "true" || spelled == "yes" || spelled == "1") return true;
    if (spelled == "false" || spelled == "no" || spelled == "0") return false;
    return std::nullopt;
}

std::optional<std::int64_t> integerFromString(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "42" and "-7" are read, but "42px", "+42", " 42" and a
    // number too large for 64 bits give none.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

struct BoolReading {
    std::optional<bool> operator()(bool value) const { return value; }
    std::optional<bool> operator()(std::int64_t value) const {
        // Other integers are not taken as true: a stored 2 reads as no value.
        if (value == 0 || value == 1) return value == 1;
        return std::nullopt;
    }
    std::optional<bool> operator()(const std::string& value) const { return boolFromString(value); }
};

struct IntegerReading {
    // The conversion goes one way: an integer 1 reads as true, but a stored true does not read as
    // 1.
    std::optional<std::int64_t> operator()(bool) const { return std::nullopt; }
    std::optional<std::int64_t> operator()(std::int64_t value) const { return value; }
    std::optional<std::int64_t> operator()(const std::string& value) const { return integerFromString(value); }
};

ProcessSlot<std::shared_ptr<UserDefaults>>& standardSlot() {
    // Made on first use, which the language keeps thread-safe, so no start-up order has to be
    // respected.
    static ProcessSlot<std::shared_ptr<UserDefaults>> slot{
        []() -> std::shared_ptr<UserDefaults> { return std::make_shared<InMemoryUserDefaults>(); }};
    return slot;
}

}  // namespace

std::optional<DefaultsValue> UserDefaults::object(std::string_view key) const {
    // A stored value hides the registered default even if it cannot be converted. With "maybe"
    // stored over a registered true, boolValue() gives none and boolForKey() false.
    if (auto stored = storedObject(key)) return stored;
    std::lock_guard lock(registrationMutex_);
    if (const auto found = registrationDomain_.find(key); found != registrationDomain_.end()) return found->second;
    return std::nullopt;
}

std::optional<bool> UserDefaults::boolValue(std::string_view key) const {
    const auto value = object(key);
    return value ? std::visit(BoolReading{}, *value) : std::nullopt;
}

std::optional<std::int64_t> UserDefaults::integerValue(std::string_view key) const {
    const auto value = object(key);
    return value ? std::visit(IntegerReading{}, *value) : std::nullopt;
}

std::optional<std::string> UserDefaults::stringValue(std::string_view key) const {
    const auto value = object(key);
    // Nothing is converted to text: a stored integer 5 is not read as "5".
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    return std::get<std::string>(*value);
}

void UserDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
    std::lock_guard lock(registrationMutex_);
    // The lock spans the loop, so no read sees half of a batch. Keys missing from the batch keep
    // their earlier defaults.
    for (const auto& [key, value] : defaults) registrationDomain_.insert_or_assign(key, value);
}

std::shared_ptr<UserDefaults> UserDefaults::standard() { return standardSlot().current(); }

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) { standardSlot().install(std::move(defaults)); }

std::shared_ptr<UserDefaults> UserDefaults::exchangeStandard(std::shared_ptr<UserDefaults> defaults) {
    return standardSlot().exchange(std::move(defaults));
}


}  // namespace platform::desktop
