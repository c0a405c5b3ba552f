/*
 * Checks how screen recording permission is reported and how a privacy settings pane is found and
 * opened. The fixture's fake desktop supplies the screen access answer and records what the
 * workspace was asked to open.
 */
#include "Corvane/pipeline/capture/Permission.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <gtest/gtest.h>

namespace corvane::pipeline {
namespace {

using Pane = Permission::PrivacySettingsPane;
using Status = Permission::Status;

class PermissionTest : public test::DesktopTest {};

TEST_F(PermissionTest, ScreenRecordingIsAuthorizedExactlyWhenTheScreenCanBeRead) {
    ScreenRecordingPermission permission;
    EXPECT_EQ(permission.status(), Status::authorized);
    EXPECT_TRUE(permission.isAuthorized());
    EXPECT_FALSE(permission.isDenied() || permission.isNotDetermined() || permission.isNotSupported());

    // The same permission object is asked again after access is withdrawn. It must answer from the
    // current state, so a status cached at construction or at the first call would fail.
    desktop_.screenAccess->granted = false;
    EXPECT_EQ(permission.status(), Status::denied);
    EXPECT_TRUE(permission.isDenied());
    EXPECT_FALSE(permission.isAuthorized());
}

TEST_F(PermissionTest, StatusesDescribeThemselves) {
    EXPECT_EQ(description(Status::authorized), "authorized");
    EXPECT_EQ(description(Status::denied), "denied");
    EXPECT_EQ(description(Status::notDetermined), "not determined");
    EXPECT_EQ(description(Status::notSupported), "not supported");
    EXPECT_EQ(description(Status::restricted), "restricted");
}

TEST_F(PermissionTest, PanesAreMadeFromTheirExactAddressesOnly) {
    EXPECT_EQ(PrivacySettingsPane::make(
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"),
              Pane::accessibility);
    EXPECT_EQ(PrivacySettingsPane::make(PrivacySettingsPane::rawValue(Pane::screenCapture)), Pane::screenCapture);
    // make() needs the whole address to match. The bare security address, another pane's address
    // and the right address in different letter case each give nullopt and no nearest match.
    for (const char* other : {"", "x-apple.systempreferences:com.apple.preference.security",
                              "x-apple.systempreferences:com.apple.preference.security?Privacy_Camera",
                              "X-APPLE.SYSTEMPREFERENCES:com.apple.preference.security?Privacy_Accessibility"}) {
        EXPECT_EQ(PrivacySettingsPane::make(other), std::nullopt) << other;
    }
}

TEST_F(PermissionTest, OpeningAPaneHandsItsAddressToTheSettingsOpenerNotToAnyURLHandler) {
    PrivacySettingsPane::open(Pane::accessibility);
    EXPECT_EQ(desktop_.workspace->settingsPanes,
              QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});
    // The workspace keeps two records, settingsPanes and opened. An address sent through the
    // general opener would land in the second, so it has to stay empty.
    EXPECT_TRUE(desktop_.workspace->opened.isEmpty());
}

}  // namespace
}  // namespace corvane::pipeline
