// A running instance for the channel's tests: claims the channel in the folder given, prints
// "ready", then answers every launch with the answer given and prints what it was asked
// ("request <path>", or "request" for a reopen). An optional third argument lowers the
// number of file descriptors the process may open.
#include "Corvane/shell/SingleInstanceChannel.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

using corvane::shell::HandOver;
using corvane::shell::LaunchAnswer;
using corvane::shell::LaunchRequest;
using corvane::shell::SingleInstanceChannel;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER k|b|f [DESCRIPTORS]\n", argv[0]);
        return 2;
    }
    if (argc > 3) {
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
    std::printf("ready\n");
    std::fflush(stdout);
    const int status = QCoreApplication::exec();
    channel.stopListening();
    return status;
}
