/*
 * Keeps a short queue of image fingerprints, oldest first, each stamped with the time it was
 * added.
 */
#include "platform/vision/tesseract/detail/OutOfTimeImages.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace platform::vision {

OutOfTimeImages::Entry OutOfTimeImages::entryFor(std::span<const std::uint8_t> image, Clock::time_point now) {
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    return {image.size(), std::hash<std::string_view>{}(bytes), now};
}

void OutOfTimeImages::add(std::span<const std::uint8_t> image, Clock::time_point now) {
    // Hashing reads the whole image, so it is done before the lock is taken.
    const Entry entry = entryFor(image, now);
    std::lock_guard lock(mutex_);
    // An image added twice takes two places, and the later one keeps it remembered longer.
    entries_.push_back(entry);
    while (entries_.size() > kRemembered) entries_.pop_front();
}

bool OutOfTimeImages::contains(std::span<const std::uint8_t> image, Clock::time_point now) const {
    const Entry wanted = entryFor(image, now);
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        // Expired entries are passed over here, not removed; they leave only when newer ones push
        // them out.
        return entry.size == wanted.size && entry.hash == wanted.hash && now - entry.added < kRememberedFor;
    });
}

}  // namespace platform::vision
