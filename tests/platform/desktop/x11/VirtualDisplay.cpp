/*
 * Starts a private Xvfb process and points DISPLAY at it. The constructor opens a pipe, gives its
 * write end to the server under a fixed descriptor number, and blocks until the server writes its
 * display number there. DISPLAY is set only after that, so X connections that should reach this
 * server must be opened once the object exists. A failure is thrown as an exception, after a
 * server that was already started has been killed and reaped.
 */
#include "tests/platform/desktop/x11/VirtualDisplay.h"

#include "platform/foundation/ExecutableSearch.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace corvane::test {
namespace {

// The descriptor on which the server reports its display number, as the child sees it.
constexpr int displayDescriptor = 9;
// Limits each single wait for data in readDisplayNumber, not the start-up as a whole.
constexpr int startupMilliseconds = 30000;

// An `error` of 0 means there is no errno value to explain, and the message then ends after
// `what`.
[[noreturn]] void fail(const std::string& what, int error = 0) {
    throw std::runtime_error("Xvfb: " + what + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
}

pid_t spawnServer(int writeEnd) {
    const auto xvfb = platform::findExecutableInPath("Xvfb");
    if (!xvfb) fail("not installed");
    std::vector<std::string> arguments{xvfb->string(), "-displayfd", std::to_string(displayDescriptor),
                                       "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"};
    // These pointers lead into the strings of `arguments`, which must stay unchanged until
    // posix_spawn returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made in the child does not inherit close-on-exec, so the server keeps this one
    // descriptor while the pipe's original ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, writeEnd, displayDescriptor);
    pid_t server = -1;
    const int error = posix_spawn(&server, xvfb->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) fail("cannot start", error);
    return server;
}

// The number the server writes once it accepts connections, as text ending in a line feed.
std::string readDisplayNumber(int readEnd) {
    std::string number;
    pollfd ready{readEnd, POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
        if (::poll(&ready, 1, startupMilliseconds) <= 0) fail("no display number in time");
        char buffer[16];
        const ssize_t count = ::read(readEnd, buffer, sizeof buffer);
        // A count of zero means that all write ends are closed. That reveals a dead server only
        // because the constructor closes its own copy before reading.
        if (count <= 0) fail("ended before reporting a display");
        number.append(buffer, static_cast<std::size_t>(count));
    }
    // Drops the line feed: "99\n" becomes "99", and the constructor makes ":99" of it.
    number.pop_back();
    return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) fail("no pipe", errno);
    if (pipe[1] == displayDescriptor) {
        // dup2 onto itself would keep close-on-exec; any other number will do.
        const int moved = ::fcntl(pipe[1], F_DUPFD_CLOEXEC, displayDescriptor + 1);
        ::close(pipe[1]);
        pipe[1] = moved;
    }
    try {
        server_ = spawnServer(pipe[1]);
        ::close(pipe[1]);
        name_ = ":" + readDisplayNumber(pipe[0]);
    } catch (...) {
        ::close(pipe[0]);
        // When spawnServer threw, server_ is still -1, and kill() with -1 would signal every
        // process it may reach. The cleanup belongs here because a constructor that throws gets no
        // destructor call.
        if (server_ > 0) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        throw;
    }
    ::close(pipe[0]);
    ::setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    ::kill(server_, SIGTERM);
    // Waiting reaps the server so that no zombie stays behind; a signal that interrupts the wait
    // only restarts it.
    while (::waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace corvane::test
