#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <exception>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

// A child process that runs `setUp` (takes a lock, registers as an instance...) and then
// holds on to whatever that gave it until it is killed: a second, real process for tests
// of locks between processes. The constructor returns once the child is ready and throws
// when `setUp` failed there. Fork here, before the test starts threads of its own that
// could hold a lock at the moment of the fork.
class HoldingChild {
public:
    explicit HoldingChild(const std::function<void()>& setUp) {
        std::array<int, 2> ends{};
        if (::pipe(ends.data()) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) runChild(setUp, ends[1]);
        ::close(ends[1]);
        const std::string report = readReport(ends[0]);
        ::close(ends[0]);
        if (report != "ready") {
            kill();
            throw std::runtime_error("child: " + (report.empty() ? std::string("no report") : report));
        }
    }
    ~HoldingChild() { kill(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    pid_t pid() const { return pid_; }

    // The child dies at once, holding what it holds, and is reaped.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    [[noreturn]] static void runChild(const std::function<void()>& setUp, int reportEnd) {
        std::string report = "ready";
        try {
            setUp();
        } catch (const std::exception& error) {
            report = error.what();
        } catch (...) {
            report = "unknown exception";
        }
        if (::write(reportEnd, report.data(), report.size()) < 0) ::_exit(2);
        ::close(reportEnd);
        if (report != "ready") ::_exit(1);
        for (;;) ::pause();
    }

    // Generous: a loaded machine may take a while to schedule the child.
    static std::string readReport(int end) {
        std::string report;
        std::array<char, 512> buffer{};
        pollfd readable{end, POLLIN, 0};
        while (::poll(&readable, 1, 30'000) > 0) {
            const ssize_t count = ::read(end, buffer.data(), buffer.size());
            if (count <= 0) break;
            report.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return report;
    }

    pid_t pid_ = -1;
};

}  // namespace corvane::test
