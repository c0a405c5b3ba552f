#pragma once

#include <utility>

namespace platform {

// Puts a value into one of the process-wide slots (the main executor, the capability
// profile, the bundle information, the default recognizer, the standard settings) for the
// lifetime of the object, then puts the previous value back. For tests. `Exchange` stores
// its argument in the slot and returns what was there, in one step under the slot's own
// guard, so that no reader ever sees a half-made swap: for a ProcessSlot, the owner's
// function that calls its exchange().
template <typename Value, Value (*Exchange)(Value)>
class ScopedOverride {
public:
    explicit ScopedOverride(Value value) : previous_(Exchange(std::move(value))) {}
    ~ScopedOverride() { Exchange(std::move(previous_)); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Value previous_;
};

}  // namespace platform
