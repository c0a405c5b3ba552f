/*
 * Holds the process's one set of desktop services, built on first request and swapped as a whole
 * by exchange.
 */
#include "platform/desktop/Desktop.h"

#include <optional>
#include <utility>

namespace platform::desktop {

namespace {
std::optional<DesktopServices>& installed() {
    static std::optional<DesktopServices> services;
    return services;
}
}  // namespace

const DesktopServices& Desktop::services() {
    auto& services = installed();
    // After an exchange with none, the next request builds them again.
    if (!services) services = systemDesktopServices();
    return *services;
}

std::optional<DesktopServices> Desktop::exchange(std::optional<DesktopServices> services) {
    return std::exchange(installed(), std::move(services));
}

}  // namespace platform::desktop
