/*
 * Runs the body in a forked child, which gives up root first if it has it, and brings the
 * resulting text back through a pipe. The parent reads until end of file and only then reaps the
 * child, so a text larger than the pipe's buffer cannot block both sides.
 */
#include "tests/support/Unprivileged.h"

#include <array>
#include <exception>
#include <pwd.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

std::string runUnprivileged(const std::function<std::string()>& body) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(pipeEnds[0]);
        std::string result;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            // The group goes first: after setuid has given up root, setgid would no longer be
            // permitted.
            if (setgid(gid) != 0 || setuid(uid) != 0) result = "exception: cannot drop privileges";
        }
        if (result.empty()) {
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("exception: ") + error.what();
            }
        }
        ssize_t written = write(pipeEnds[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // read reports end of file only once no write end is open, so the parent's own copy must go
    // before the loop.
    close(pipeEnds[1]);
    std::string result;
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer.data(), buffer.size())) > 0) {
        result.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

}  // namespace corvane::test
