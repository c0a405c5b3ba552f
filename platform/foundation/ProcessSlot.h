#pragma once

#include <mutex>
#include <type_traits>
#include <utility>

namespace platform {

// One process-wide value that start-up installs and the layers below read without knowing
// who filled it: the main executor, the default recognizer, the standard settings and the
// like. Any thread. A read copies the value under the slot's guard, so a reader keeps what
// it read (and may call it outside the guard) while another thread installs a replacement.
//
// A slot made with a default maker fills itself when a read finds it empty (nothing
// installed yet, or an empty value installed since): it makes the default then, under its
// guard, and keeps that one until the next install. So the default is made at first use,
// not during static initialisation, and the values written to a default store stay.
//
// ScopedOverride installs a value for a test through the owner's exchange function, which
// is exchange() on its slot.
template <typename Value>
class ProcessSlot {
public:
    using MakeDefault = Value (*)();

    // Holds `initial` (by default the empty value) until an install replaces it.
    explicit ProcessSlot(Value initial = Value{}) : value_(std::move(initial)) {}
    // Starts empty; a read that finds it empty first fills it with `makeDefault()`.
    explicit ProcessSlot(MakeDefault makeDefault)
        requires std::is_constructible_v<bool, const Value&>
        : makeDefault_(makeDefault) {}

    ProcessSlot(const ProcessSlot&) = delete;
    ProcessSlot& operator=(const ProcessSlot&) = delete;

    // The value now installed (or the default, when one is made for an empty slot).
    Value current() {
        const std::lock_guard lock(mutex_);
        if constexpr (std::is_constructible_v<bool, const Value&>) {
            if (!value_ && makeDefault_ != nullptr) value_ = makeDefault_();
        }
        return value_;
    }

    // Installs `value` and returns what was there, in one step: no reader sees a half-made
    // swap. An empty value empties the slot (its default comes back at the next read).
    Value exchange(Value value) {
        const std::lock_guard lock(mutex_);
        return std::exchange(value_, std::move(value));
    }

    void install(Value value) { exchange(std::move(value)); }

private:
    std::mutex mutex_;
    Value value_{};
    MakeDefault makeDefault_ = nullptr;
};

}  // namespace platform
