#pragma once

#include <optional>
#include <string_view>

namespace corvane::pipeline {

// A permission the user grants the program, and the settings page where that happens.
class Permission {
public:
    enum class Status { authorized, denied, notDetermined, notSupported, restricted };

    // The privacy pages of the system settings, by the addresses the program has always used.
    enum class PrivacySettingsPane { screenCapture, accessibility };

    virtual ~Permission() = default;

    bool isAuthorized() const { return status() == Status::authorized; }
    bool isDenied() const { return status() == Status::denied; }
    bool isNotDetermined() const { return status() == Status::notDetermined; }
    bool isNotSupported() const { return status() == Status::notSupported; }

    // Main thread.
    virtual Status status() const = 0;
    // Asks the user for the permission, on the main thread. Any thread.
    virtual void request() = 0;
};

// "authorized", "denied", "not determined", "not supported", "restricted".
std::string_view description(Permission::Status status);

namespace PrivacySettingsPane {
// The pane's address ("x-apple.systempreferences:…").
std::string_view rawValue(Permission::PrivacySettingsPane pane);
// The pane with that address; none for any other text.
std::optional<Permission::PrivacySettingsPane> make(std::string_view rawValue);
// Opens the desktop's settings where the pane's permission is kept, without waiting.
void open(Permission::PrivacySettingsPane pane);
}  // namespace PrivacySettingsPane

// Reading the screen. There is nothing to grant on X11: a program either may read the root
// window or may not, and the status says which; asking changes nothing.
class ScreenRecordingPermission final : public Permission {
public:
    Status status() const override;
    void request() override;
};

}  // namespace corvane::pipeline
