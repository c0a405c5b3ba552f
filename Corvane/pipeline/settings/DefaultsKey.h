#pragma once

#include <cstdint>
#include <string>

namespace corvane::pipeline {

// A typed setting: its key string in the standard user defaults, its value type (bool,
// std::int64_t or std::string) and its default. Creating a key registers the default in
// the standard store's registration domain. Reads and writes go to whatever store is
// standard at the time, so a read never depends on where the key was registered: a
// setting that was never written, or whose stored value is not of the key's type, reads
// as the key's default.
template <typename Value>
class DefaultsKey {
public:
    DefaultsKey(std::string name, Value defaultValue);

    const std::string& name() const { return name_; }
    const Value& defaultValue() const { return default_; }

    Value value() const;
    void set(const Value& value) const;
    // Removes the stored value, so the default applies again.
    void reset() const;

private:
    std::string name_;
    Value default_;
};

extern template class DefaultsKey<bool>;
extern template class DefaultsKey<std::int64_t>;
extern template class DefaultsKey<std::string>;

}  // namespace corvane::pipeline
