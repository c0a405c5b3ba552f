/*
 * Stands in for child processes and installs the fake desktop services. A launch starts nothing:
 * it stores its handlers in a record, and the test later runs them by the record's index, on its
 * own thread. The mutex guards the records while they are added or their handlers taken out, not
 * while a handler runs.
 */
#include "tests/support/FakeDesktop.h"

#include "platform/foundation/PosixError.h"

namespace corvane::test {

void FakeProcessLauncher::launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                 ExitHandler onExit) {
    std::lock_guard lock(mutex_);
    // The exchange clears the request as it reads it, so one launch fails and the next succeeds;
    // throwing before the push_back keeps the failed one out of the records.
    if (auto error = std::exchange(failNextLaunchWithErrno, std::nullopt)) platform::throwPosixError(*error);
    launches.push_back({executable, arguments, std::move(onExit), nullptr});
}

void FakeProcessLauncher::launchReadingOutput(const std::filesystem::path& executable,
                                              const std::vector<std::string>& arguments, LineHandler onLine,
                                              ExitHandler onExit) {
    std::lock_guard lock(mutex_);
    if (auto error = std::exchange(failNextLaunchWithErrno, std::nullopt)) platform::throwPosixError(*error);
    launches.push_back({executable, arguments, std::move(onExit), std::move(onLine)});
}

void FakeProcessLauncher::writeLine(std::size_t index, std::string_view line) {
    // Copied under the lock but called after it is released, so that a handler may launch another
    // process without deadlocking on the non-recursive mutex.
    LineHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = launches.at(index).onLine;
    }
    if (handler) handler(line);
}

void FakeProcessLauncher::exit(std::size_t index, int status) {
    ExitHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Taking the handler out makes a second exit() for this index do nothing, and clearing
        // onLine silences later writeLine() calls.
        handler = std::exchange(launches.at(index).onExit, nullptr);
        launches.at(index).onLine = nullptr;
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
                  // The lambdas capture this, so the object must stay at its address while it is
                  // installed.
                  voices.push_back(std::make_shared<FakeSpeechSynthesizer>());
                  return voices.back();
              },
          .terminateApplication = [this] { ++terminations; },
      }) {}

}  // namespace corvane::test
