#include "tests/support/x11/XServer.h"

#include "platform/foundation/ExecutableSearch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// The descriptor on which the server reports its display number, as the child sees it.
constexpr int displayDescriptor = 9;
constexpr int startupMilliseconds = 30000;

[[noreturn]] void fail(const std::string& what, int error = 0) {
    throw std::runtime_error(what + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
}

// xrandr takes a monitor's size as pixels/millimetres: 800/211 is 800 pixels at 96 dpi.
const std::vector<std::vector<std::string>> kTwoMonitors{
    {"--setmonitor", "LEFT", "800/211x900/238+0+0", "screen"},
    {"--setmonitor", "RIGHT", "800/211x900/238+800+0", "none"},
};

std::filesystem::path executable(const std::string& program) {
    auto found = platform::findExecutableInPath(program);
    if (!found) fail(program + " is not installed");
    return *found;
}

std::vector<char*> argumentVector(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

int waitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void stop(pid_t child) {
    ::kill(child, SIGTERM);
    waitForExit(child);
}

// Forked rather than spawned, so that the server goes with the test process also when that
// one crashes or is killed at its time bound; its X clients then go with it.
pid_t spawnServer(int writeEnd) {
    const auto xvfb = executable("Xvfb");
    std::vector<std::string> arguments{xvfb.string(), "-displayfd", std::to_string(displayDescriptor), "-screen", "0",
                                       "1600x900x24", "-nolisten", "tcp", "-noreset"};
    const auto argv = argumentVector(arguments);
    const pid_t parent = ::getpid();
    const pid_t server = ::fork();
    if (server < 0) fail("cannot start Xvfb", errno);
    if (server == 0) {
        // Only async-signal-safe calls from here on.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent ||
            ::dup2(writeEnd, displayDescriptor) < 0) {
            ::_exit(127);
        }
        ::execv(xvfb.c_str(), argv.data());
        ::_exit(127);
    }
    return server;
}

// Runs xrandr on `display` to its end; its report of what it did is left out.
int xrandr(const std::string& display, std::vector<std::string> arguments) {
    const auto program = executable("xrandr");
    arguments.insert(arguments.begin(), {program.string(), "--display", display});
    const auto argv = argumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) fail("cannot start xrandr", error);
    return waitForExit(child);
}

// The number the server writes once it accepts connections, as text ending in a line feed.
std::string readDisplayNumber(int readEnd) {
    std::string number;
    pollfd ready{readEnd, POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
        if (::poll(&ready, 1, startupMilliseconds) <= 0) fail("Xvfb reported no display number in time");
        char buffer[16];
        const ssize_t count = ::read(readEnd, buffer, sizeof buffer);
        if (count <= 0) fail("Xvfb ended before reporting a display");
        number.append(buffer, static_cast<std::size_t>(count));
    }
    number.pop_back();
    return number;
}

// Starts the server and returns it with its display name.
std::pair<pid_t, std::string> startServer() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) fail("no pipe", errno);
    if (pipe[1] == displayDescriptor) {
        // dup2 onto itself would keep close-on-exec; any other number will do.
        const int moved = ::fcntl(pipe[1], F_DUPFD_CLOEXEC, displayDescriptor + 1);
        ::close(pipe[1]);
        pipe[1] = moved;
    }
    pid_t server = -1;
    try {
        server = spawnServer(pipe[1]);
        ::close(pipe[1]);
        pipe[1] = -1;
        std::string name = ":" + readDisplayNumber(pipe[0]);
        ::close(pipe[0]);
        return {server, std::move(name)};
    } catch (...) {
        ::close(pipe[0]);
        if (pipe[1] >= 0) ::close(pipe[1]);
        if (server > 0) stop(server);
        throw;
    }
}

void layOut(const std::string& display, XServer::Monitors monitors) {
    if (monitors != XServer::Monitors::two) return;
    for (const auto& monitor : kTwoMonitors) {
        if (xrandr(display, monitor) != 0) fail("xrandr could not set up the monitor " + monitor[1]);
    }
}

}  // namespace

XServer::XServer(Monitors monitors) {
    auto [server, name] = startServer();
    server_ = server;
    display_ = QString::fromStdString(name);
    try {
        layOut(name, monitors);
    } catch (...) {
        stop(server_);
        throw;
    }
}

XServer::~XServer() { stop(server_); }

QProcessEnvironment XServer::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

}  // namespace corvane::test
