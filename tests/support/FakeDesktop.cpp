#include "tests/support/FakeDesktop.h"

#include "platform/foundation/PosixError.h"

namespace corvane::test {

void FakeProcessLauncher::launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                 ExitHandler onExit) {
    std::lock_guard lock(mutex_);
    if (auto error = std::exchange(failNextLaunchWithErrno, std::nullopt)) platform::throwPosixError(*error);
    launches.push_back({executable, arguments, std::move(onExit)});
}

void FakeProcessLauncher::exit(std::size_t index, int status) {
    ExitHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = std::exchange(launches.at(index).onExit, nullptr);
    }
    if (handler) handler(status);
}

FakeDesktop::FakeDesktop()
    : installed_(platform::desktop::DesktopServices{
          .pasteboard = pasteboard,
          .workspace = workspace,
          .alerts = alerts,
          .screenAccess = screenAccess,
          .processes = processes,
          .wake = wake,
          .sounds = sounds,
          .makeSpeechSynthesizer =
              [this] {
                  voices.push_back(std::make_shared<FakeSpeechSynthesizer>());
                  return voices.back();
              },
          .terminateApplication = [this] { ++terminations; },
      }) {}

}  // namespace corvane::test
