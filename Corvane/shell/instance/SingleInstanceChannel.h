#pragma once

#include "platform/foundation/FileLock.h"
#include "platform/foundation/LocalSocket.h"

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace corvane::shell {

// What a launch of the program asks of the instance already running: to show itself again,
// or to import the file it was opened with.
struct LaunchRequest {
    std::optional<std::filesystem::path> file;  // absolute; none: show yourself again

    // The request of a command line (program name first): its first argument that is no
    // option, made absolute against `workingFolder`. One import runs at a time, so later
    // files are not asked for. None when the file is relative and the working folder is
    // unknown (empty or relative itself): the instance that would read it works in another
    // folder, where the same name may be another file.
    static std::optional<LaunchRequest> fromArguments(std::span<const char* const> arguments,
                                                      const std::filesystem::path& workingFolder);
    // The same for this process, against its working folder. When that cannot be found
    // (a folder deleted under the shell that launched it), `problem` says so and none is
    // returned.
    static std::optional<LaunchRequest> fromCommandLine(std::span<const char* const> arguments, std::string& problem);

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// The running instance's answer to a launch.
enum class LaunchAnswer : char {
    taken = 'k',   // shown again, or the file's import began
    busy = 'b',    // a capture or an import runs, so the file was not read
    missing = 'm',  // the file does not exist
    failed = 'f',   // the file is not a PNG, JPEG or PDF file it can read
};

// How a launch's attempt to reach the running instance ended.
struct HandOver {
    enum class Outcome {
        claimed,          // no instance ran: this one is it now, and takes the launches to come
        refused,          // no instance ran, and this launch's own check answered `answer`: it is none
        withoutChannel,   // this one runs, but without taking launches (`reason`)
        answered,         // the running instance answered `answer`
        unanswered,       // an instance runs, but took nothing within the bound (`reason`)
        foreignListener,  // what listens on the socket is another user's: nothing was sent
        unsendable,       // the request is no absolute path, or too long to be one (`reason`)
    };
    Outcome outcome = Outcome::claimed;
    LaunchAnswer answer = LaunchAnswer::taken;
    std::string reason;
};

// Keeps one instance of the program per user. The instance that holds the channel's lock
// is the running one: it holds it for its whole life, and listens on a local socket beside
// it where later launches hand their request over and wait for its answer. Whether an
// instance runs is judged from the lock alone, never from a failed connection, so a stopped
// or busy instance is never taken over. Both files live in a folder of the user's private
// runtime folder; without one there is no channel at all, never a shared folder.
//
// Only the user's own processes take part: the socket is the user's alone (mode 0600 in a
// folder only the user can enter), a peer of another user is turned away, and a launch
// sends nothing to a listener of another user. A handful of connections are served at once,
// each must bring its whole request (one absolute path) within kRequestDeadline, and
// requests are capped at a path's length; a relative path is turned away unanswered, as
// the instance cannot know the folder it was meant in. Main thread.
class SingleInstanceChannel final : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<LaunchAnswer(const LaunchRequest&)>;

    static constexpr std::size_t kMaximumConnections = 4;
    static constexpr std::chrono::seconds kRequestDeadline{2};
    // A path of at most PATH_MAX bytes with its terminating zero.
    static constexpr std::size_t kMaximumRequestSize = 4096;
    // How long a launch waits for an instance that is starting or ending to answer or to let
    // go of its lock: longer than a quit waits for the work under way (1.5 s), so that a
    // launch during a quit becomes the next instance.
    static constexpr std::chrono::seconds kLeaveGrace{4};

    // "$XDG_RUNTIME_DIR/<bundle identifier>", made when missing; none when the user has no
    // private runtime folder, and `reason` then says why.
    static std::optional<std::filesystem::path> defaultFolder(std::string& reason);

    // The channel in `folder`, a private folder of the user's.
    explicit SingleInstanceChannel(std::filesystem::path folder, QObject* parent = nullptr);
    // A launch without a channel: every hand-over ends withoutChannel, for `reason`.
    static std::unique_ptr<SingleInstanceChannel> without(std::string reason);
    ~SingleInstanceChannel() override;

    // Before the event loop, and needing none: takes the channel when no instance holds it,
    // listening at once so that launches from now on wait for this instance's answer; or
    // hands `request` to the instance that holds it and waits at most `bound` for its answer.
    // An instance on its way out (its lock held, its socket gone, refusing, or closed on the
    // request unanswered) is waited for, at most kLeaveGrace, and then taken over. When this
    // launch would become the instance (or one without a channel), `check` answers its request
    // first, and an answer other than taken ends it as `refused`, without taking the channel.
    HandOver claimOrHandOver(const LaunchRequest& request, std::chrono::milliseconds bound = std::chrono::seconds(10),
                             const RequestHandler& check = {});

    // Starts answering requests through `handler` (event loop). False, and logged, when this
    // instance did not claim the channel or has no socket.
    bool listen(RequestHandler handler);
    // For an instance started by one that is still quitting: claims the channel as soon as
    // it is free, then listens.
    void listenOnceFree(RequestHandler handler);
    // Stops answering and drops the open connections; the claim and the socket stay while
    // the object lives. Call it before the application object goes.
    void stopListening();

    bool isListening() const { return acceptNotifier_ != nullptr; }
    std::filesystem::path socketPath() const { return folder_ / "channel.socket"; }
    std::filesystem::path lockPath() const { return folder_ / "channel.lock"; }

private:
    class Connection;

    // How a hand-over that reached no answer went.
    struct Attempt {
        bool sent = false;       // the request went out
        bool queueFull = false;  // the instance's queue had no room for it
        bool dropped = false;    // the connection ended before the deadline, unanswered
    };

    // True once this process holds the lock; a socket it cannot make is logged and left out.
    bool tryClaim(std::string& socketProblem);
    // Keeps `lock` and makes the socket beside it.
    void claim(platform::FileLock lock, std::string& socketProblem);
    HandOver handTo(const LaunchRequest& request, std::chrono::steady_clock::time_point deadline, Attempt& attempt) const;
    void startAccepting();
    void acceptPending();
    void pauseAccepting();
    void relisten();
    void finish(Connection* connection);
    void answer(Connection* connection, const LaunchRequest& request);

    std::filesystem::path folder_;
    std::string unavailable_;  // why there is no channel; empty when there is one
    std::optional<platform::FileLock> lock_;
    std::optional<platform::LocalListener> listener_;
    RequestHandler handler_;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    std::unique_ptr<QTimer> lockPoll_;
    bool acceptPaused_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace corvane::shell
