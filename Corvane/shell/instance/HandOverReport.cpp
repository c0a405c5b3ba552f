/*
 * Maps the outcome of a hand-over to whether the launch ends, its exit status and its message. The
 * outcome is judged first; only an answered or refused request goes on to the second switch, where
 * the answer decides.
 */
#include "Corvane/shell/instance/HandOverReport.h"

namespace corvane::shell {
namespace {

constexpr int kNotTaken = 1;

// Forms part of a longer sentence, so it has no full stop: "/tmp/a.png was not opened" may be
// followed by ": it does not exist".
std::string whatWasAsked(const LaunchRequest& request) {
    return request.file ? request.file->string() + " was not opened" : "the running Corvane was not shown";
}

}  // namespace

HandOverReport reportHandOver(const HandOver& handOver, const LaunchRequest& request) {
    using Outcome = HandOver::Outcome;
    switch (handOver.outcome) {
        case Outcome::claimed:
            return {};
        case Outcome::withoutChannel:
            // The launch goes on as an instance; the message only warns that later launches won't
            // reach it.
            return {false, 0, "Corvane runs without taking later launches (" + handOver.reason + ")"};
        case Outcome::answered:
        case Outcome::refused:
            // Both carry a LaunchAnswer, whether it came from the running instance or from the
            // launch's own check, and so share the wording below.
            break;
        case Outcome::unanswered:
            return {true, kNotTaken, "Corvane is already running but " + handOver.reason + "; " + whatWasAsked(request)};
        case Outcome::foreignListener:
            return {true, kNotTaken,
                    "the socket " + handOver.reason + " belongs to another user; nothing was sent, and " +
                        whatWasAsked(request)};
        case Outcome::unsendable:
            return {true, kNotTaken, handOver.reason + " and cannot be handed over; " + whatWasAsked(request)};
    }
    switch (handOver.answer) {
        case LaunchAnswer::taken:
            // The only ending with status 0, and it prints nothing.
            return {true, 0, {}};
        case LaunchAnswer::busy:
            return {true, kNotTaken,
                    "Corvane is busy with a capture or an import; " + whatWasAsked(request) + ". Try again when it is done."};
        case LaunchAnswer::missing:
            return {true, kNotTaken, whatWasAsked(request) + ": it does not exist"};
        case LaunchAnswer::failed:
            break;
    }
    return {true, kNotTaken, whatWasAsked(request) + ": it is not a PNG, JPEG or PDF file Corvane can read"};
}

}  // namespace corvane::shell
