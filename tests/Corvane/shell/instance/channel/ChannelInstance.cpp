// A running instance for the channel's tests: claims the channel in the folder given, prints
// "ready", then answers every launch with the answer given and prints what it was asked
// ("request <path>", or "request" for a reopen). An optional third argument lowers the
// number of file descriptors the process may open, or with "full" uses up every descriptor
// left once it listens, for 3 seconds.
#include "Corvane/shell/instance/SingleInstanceChannel.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using corvane::shell::HandOver;
using corvane::shell::LaunchAnswer;
using corvane::shell::LaunchRequest;
using corvane::shell::SingleInstanceChannel;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER k|b|f [DESCRIPTORS]\n", argv[0]);
        return 2;
    }
    const bool full = argc > 3 && std::string(argv[3]) == "full";
    if (argc > 3 && !full) {
        const rlimit limit{std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[3], nullptr, 10)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
    }
    QCoreApplication application(argc, argv);
    SingleInstanceChannel channel(argv[1]);
    const HandOver claim = channel.claimOrHandOver({});
    if (claim.outcome != HandOver::Outcome::claimed) {
        std::printf("not claimed: %s\n", claim.reason.c_str());
        return 1;
    }
    const auto answer = static_cast<LaunchAnswer>(argv[2][0]);
    channel.listen([answer](const LaunchRequest& request) {
        std::printf("request%s%s\n", request.file ? " " : "", request.file ? request.file->c_str() : "");
        std::fflush(stdout);
        return answer;
    });
    std::vector<int> fillers;
    for (int descriptor = 0; full && (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        fillers.push_back(descriptor);
    }
    QTimer::singleShot(3000, [&fillers] {
        for (const int descriptor : fillers) ::close(descriptor);
        fillers.clear();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int status = QCoreApplication::exec();
    channel.stopListening();
    return status;
}
