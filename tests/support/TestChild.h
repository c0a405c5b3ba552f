#pragma once

#include "platform/foundation/Pidfd.h"
#include "platform/foundation/UniqueDescriptor.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace corvane::test {

// Far above what any child of these tests needs: it only keeps a broken test from hanging.
inline constexpr std::chrono::seconds kChildPatience{60};

// The program of tests/platform/foundation/children/ChildProgram.cpp.
inline const std::filesystem::path testChildProgram = CORVANE_TEST_CHILD_PROGRAM;

// What the test child wrote about itself (key=value lines).
class ChildReport {
public:
    explicit ChildReport(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            const auto equals = line.find('=');
            if (equals != std::string::npos) values_[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }

    std::string operator[](const std::string& key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? "(not reported)" : found->second;
    }
    pid_t number(const std::string& key) const { return static_cast<pid_t>(std::stol((*this)[key])); }

private:
    std::map<std::string, std::string> values_;
};

// The file `path` once it exists (its writer renames it into place whole), or nothing
// after `limit`.
inline std::optional<std::string> waitForFile(const std::filesystem::path& path,
                                              std::chrono::milliseconds limit = kChildPatience) {
    if (!pollUntil([&path] { return std::filesystem::exists(path); }, limit)) return std::nullopt;
    return readFile(path);
}

// The environment that makes the next test child report to `report` and react to SIGTERM
// as `onTerm` says, for the lifetime of the object.
class TestChildSetup {
public:
    TestChildSetup(const std::filesystem::path& report, const std::string& onTerm,
                   const std::optional<std::string>& copy = std::nullopt)
        : report_(report),
          reportVariable_("CORVANE_TEST_CHILD_REPORT", report.string()),
          onTermVariable_("CORVANE_TEST_CHILD_ON_TERM", onTerm),
          copyVariable_("CORVANE_TEST_CHILD_COPY", copy) {}

    const std::filesystem::path& report() const { return report_; }

    // The child's report once it is ready; a test failure and an empty report without one.
    ChildReport waitUntilReady() const {
        const auto text = waitForFile(report_);
        if (!text) ADD_FAILURE() << "the child never reported";
        return ChildReport(text.value_or(""));
    }

    // What the child found in the copied file when SIGTERM came, once it wrote it.
    std::optional<std::string> copied() const { return waitForFile(report_.string() + ".copy"); }

private:
    std::filesystem::path report_;
    ScopedEnvironment reportVariable_;
    ScopedEnvironment onTermVariable_;
    ScopedEnvironment copyVariable_;
};

// A test's own view of a process through a pidfd of its own: whether it ended and whether
// someone reaped it, without reaping it; and a sure end for it when the test is over.
class WatchedProcess {
public:
    explicit WatchedProcess(pid_t pid) : descriptor_(platform::pidfdOpen(pid)) {
        if (!descriptor_.isOpen()) ADD_FAILURE() << "no pidfd for " << pid << ": " << std::strerror(errno);
    }
    ~WatchedProcess() { kill(); }
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    bool hasEnded(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) const {
        pollfd readable{descriptor_.get(), POLLIN, 0};
        return ::poll(&readable, 1, static_cast<int>(wait.count())) > 0;
    }
    bool waitUntilEnded() const { return hasEnded(kChildPatience); }

    // Whether the process's end was taken: by its parent, when the test is not the parent.
    // A child of the test that ended and was not reaped gives false.
    bool isReaped() const {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        return ::waitid(P_PIDFD, static_cast<id_t>(descriptor_.get()), &info, WEXITED | WNOHANG | WNOWAIT) < 0 &&
               errno == ECHILD;
    }
    bool waitUntilReaped() const {
        return pollUntil([this] { return isReaped(); }, kChildPatience);
    }

    // The exit status (code, or 128 plus the signal) of a child of the test, taking its end.
    std::optional<int> reap() const {
        if (!waitUntilEnded()) return std::nullopt;
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        if (::waitid(P_PIDFD, static_cast<id_t>(descriptor_.get()), &info, WEXITED) < 0) return std::nullopt;
        return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    }

    void kill() const {
        if (descriptor_.isOpen()) platform::pidfdSendSignal(descriptor_.get(), SIGKILL);
    }

private:
    platform::UniqueDescriptor descriptor_;
};

}  // namespace corvane::test
