#include "platform/desktop/Desktop.h"
#include "platform/desktop/SpeechSynthesizer.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

TEST(SystemDesktopServices, ProvidesEveryServiceAndANewVoiceEachTime) {
    const auto services = systemDesktopServices();
    EXPECT_NE(services.pasteboard, nullptr);
    EXPECT_NE(services.workspace, nullptr);
    EXPECT_NE(services.alerts, nullptr);
    EXPECT_NE(services.screenAccess, nullptr);
    EXPECT_NE(services.processes, nullptr);
    ASSERT_TRUE(services.makeSpeechSynthesizer);
    const auto first = services.makeSpeechSynthesizer();
    const auto second = services.makeSpeechSynthesizer();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
}

// Asked before the event loop runs, a quit that is not queued would be lost (quit does nothing
// outside the loop) and the loop would run until the safety net ends it with 1.
TEST(SystemDesktopServices, TerminateQuitsOnceThePresentEventIsHandled) {
    const auto services = systemDesktopServices();
    ASSERT_TRUE(services.terminateApplication);
    services.terminateApplication();
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safetyNet.start(30000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

}  // namespace
}  // namespace platform::desktop
