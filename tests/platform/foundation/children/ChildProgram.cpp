// A child for the process tests. It writes how it was started to the file named by
// CORVANE_TEST_CHILD_REPORT (atomically: once the file is there, the child is ready), then
// acts on CORVANE_TEST_CHILD_ON_TERM:
//   die     (the default) waits; SIGTERM ends it at its default action
//   ignore  ignores SIGTERM and waits
//   copy    waits for SIGTERM, then copies the file named by CORVANE_TEST_CHILD_COPY (or
//           "(missing)") to "<report>.copy" and exits 0
//   exit    exits 3 at once
// It never waits longer than two minutes, so a test that dies leaves nothing behind for long.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

extern char** environ;

namespace {

constexpr int kLifetimeSeconds = 120;

std::string variable(const char* name, const std::string& fallback = "(unset)") {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : fallback;
}

int markerCount() {
    int count = 0;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).starts_with("CORVANE_RELAUNCHED=")) ++count;
    }
    return count;
}

std::string openDescriptors() {
    std::string list;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return "(unknown)";
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || std::stoi(name) <= 2 || std::stoi(name) == ::dirfd(folder)) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    ::closedir(folder);
    return list.empty() ? "none" : list;
}

// The signals (of the classic 31) that are blocked, or ignored, as the child was born.
std::string signalsWhere(bool blocked) {
    sigset_t mask;
    sigemptyset(&mask);
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    std::string list;
    for (int number = 1; number < 32; ++number) {
        struct sigaction action {};
        sigaction(number, nullptr, &action);
        const bool found = blocked ? sigismember(&mask, number) == 1 : action.sa_handler == SIG_IGN;
        if (found) list += (list.empty() ? "" : ",") + std::to_string(number);
    }
    return list.empty() ? "none" : list;
}

std::string describe(int argc, char** argv) {
    std::ostringstream text;
    text << "pid=" << ::getpid() << "\nppid=" << ::getppid() << "\nsid=" << ::getsid(0) << "\npgid=" << ::getpgid(0)
         << "\narguments=" << argc - 1 << "\nargv0=" << argv[0]
         << "\nmarker=" << variable("CORVANE_RELAUNCHED") << "\nmarkers=" << markerCount()
         << "\nprobe=" << variable("CORVANE_TEST_CHILD_PROBE") << "\ndescriptors=" << openDescriptors()
         << "\nblocked=" << signalsWhere(true) << "\nignored=" << signalsWhere(false) << "\n";
    return text.str();
}

void writeAtomically(const std::string& path, const std::string& contents) {
    const std::string aside = path + ".writing";
    std::ofstream(aside) << contents;
    std::filesystem::rename(aside, path);
}

std::string readWhole(const std::string& path) {
    std::ifstream file(path);
    if (!file) return "(missing)";
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void waitOut() {
    for (int second = 0; second < kLifetimeSeconds; ++second) ::sleep(1);
    std::exit(4);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string description = describe(argc, argv);
    const std::string onTerm = variable("CORVANE_TEST_CHILD_ON_TERM", "die");
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    // Set up before the report: a SIGTERM that follows it must find the child ready.
    if (onTerm == "ignore") signal(SIGTERM, SIG_IGN);
    if (onTerm == "copy") sigprocmask(SIG_BLOCK, &term, nullptr);

    const std::string report = variable("CORVANE_TEST_CHILD_REPORT", "");
    if (!report.empty()) writeAtomically(report, description);

    if (onTerm == "exit") return 3;
    if (onTerm == "copy") {
        const timespec limit{kLifetimeSeconds, 0};
        if (sigtimedwait(&term, nullptr, &limit) != SIGTERM) return 4;
        writeAtomically(report + ".copy", readWhole(variable("CORVANE_TEST_CHILD_COPY", "")));
        return 0;
    }
    waitOut();
}
