#include "Corvane/app/RunApplication.h"
#include "Corvane/shell/app/AppDelegate.h"
#include "Corvane/shell/instance/HandOverReport.h"
#include "Corvane/shell/instance/SingleInstanceChannel.h"
#include "platform/desktop/QtStartFailure.h"
#include "platform/foundation/RelaunchMarker.h"

#include <QApplication>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace {

using corvane::shell::SingleInstanceChannel;

std::unique_ptr<SingleInstanceChannel> channelOfThisUser() {
    std::string reason;
    if (const auto folder = SingleInstanceChannel::defaultFolder(reason)) {
        return std::make_unique<SingleInstanceChannel>(*folder);
    }
    return SingleInstanceChannel::without(reason);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything else: it changes the environment, which is safe only while no other
    // thread runs.
    const bool relaunched = platform::takeRelaunchMarker();
    std::string problem;
    const auto resolved = corvane::shell::LaunchRequest::fromCommandLine(
        std::span<const char* const>(const_cast<const char* const*>(argv), static_cast<std::size_t>(argc)), problem);
    if (!resolved) {
        std::cerr << "corvane: " << problem << "\n";
        return 1;
    }
    const auto& request = *resolved;
    const auto channel = channelOfThisUser();
    // Handed over before Qt starts: that needs no display, and a launch that only hands a
    // file over must not become a second instance on the way.
    if (!relaunched) {
        // A file this launch would read itself is checked before it becomes the instance.
        const auto report = corvane::shell::reportHandOver(
            channel->claimOrHandOver(request, std::chrono::seconds(10), corvane::shell::AppDelegate::checkLaunchRequest),
            request);
        if (!report.message.empty()) std::cerr << "corvane: " << report.message << "\n";
        if (report.ends) return report.status;
    }
    std::optional<QApplication> application;
    {
        const platform::desktop::QtStartFailure guard("corvane", 1);
        application.emplace(argc, argv);
    }
    return corvane::app::runApplication(*application, relaunched, *channel, request);
}
