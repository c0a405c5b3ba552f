#pragma once

#include "platform/foundation/SystemInformation.h"

#include <atomic>
#include <memory>

namespace platform::desktop {

// The display counts of the diagnostics, from the GUI application's screens. Qt knows a
// screen only while it shows part of the desktop, so both counts are the number of
// screens. The diagnostics read them on worker threads: the count is kept in an atomic
// that the application's screen signals update on the main thread.
class ScreenDisplayCounts final : public DisplayCounts {
public:
    // Main thread, with a QGuiApplication. Absent without one.
    static std::shared_ptr<ScreenDisplayCounts> create();

    // Creates the counts and makes them the process's source (platform::setDisplayCounts).
    static void install();

    std::optional<std::uint32_t> onlineDisplayCount() const override;
    std::optional<std::uint32_t> activeDisplayCount() const override;

private:
    explicit ScreenDisplayCounts(std::shared_ptr<std::atomic<std::uint32_t>> count);

    std::shared_ptr<std::atomic<std::uint32_t>> count_;
};

}  // namespace platform::desktop
