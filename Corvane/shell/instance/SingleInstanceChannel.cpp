#include "Corvane/shell/instance/SingleInstanceChannel.h"

#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateFolder.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace corvane::shell {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Launches that come while the instance is starting wait in the socket's queue.
constexpr int kBacklog = 8;
// How long accepting rests when the process has no descriptor left for a connection.
constexpr auto kAcceptPause = 500ms;
// How often a launch asks again for the lock or the socket of an instance that is
// starting or ending.
constexpr auto kRetryPause = 50ms;
constexpr auto kLockPoll = 250ms;

const platform::Logger& logger() {
    static const auto channel = platform::Logger::forCategory("SingleInstance");
    return channel;
}

std::string describe(int error) { return std::strerror(error); }

std::string describe(const platform::Error& error) { return error.localizedDescription(); }

// On the socket a request is the file's path and a zero byte, or the zero byte alone (a
// path is never empty and never holds a zero byte). The answer is one byte.
std::string encode(const LaunchRequest& request) {
    std::string bytes = request.file ? request.file->native() : std::string();
    bytes.push_back('\0');
    return bytes;
}

// None for a relative path.
std::optional<LaunchRequest> decode(const std::string& bytes) {
    LaunchRequest request;
    const std::string path = bytes.substr(0, bytes.find('\0'));
    if (!path.empty()) request.file = fs::path(path);
    if (request.file && !request.file->is_absolute()) return std::nullopt;
    return request;
}

// The launch's own answer to its request, when it is not taken.
std::optional<HandOver> refusalBy(const SingleInstanceChannel::RequestHandler& check, const LaunchRequest& request) {
    if (!check) return std::nullopt;
    const auto answer = check(request);
    if (answer == LaunchAnswer::taken) return std::nullopt;
    return HandOver{HandOver::Outcome::refused, answer, {}};
}

std::optional<LaunchAnswer> answerOf(char byte) {
    for (const auto answer : {LaunchAnswer::taken, LaunchAnswer::busy, LaunchAnswer::missing, LaunchAnswer::failed}) {
        if (static_cast<char>(answer) == byte) return answer;
    }
    return std::nullopt;
}

}  // namespace

// One launch being served: what it sent so far and the time it has left.
class SingleInstanceChannel::Connection {
public:
    Connection(platform::UniqueDescriptor accepted, QObject* parent)
        : socket(std::move(accepted)), notifier(new QSocketNotifier(this->socket.get(), QSocketNotifier::Read, parent)),
          deadline(new QTimer(parent)) {
        deadline->setSingleShot(true);
    }
    ~Connection() {
        // Deleted later: the connection may end inside one of their own signals.
        notifier->setEnabled(false);
        notifier->deleteLater();
        deadline->stop();
        deadline->deleteLater();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    platform::UniqueDescriptor socket;
    QSocketNotifier* notifier;
    QTimer* deadline;
    std::string received;
};

namespace {

// The first argument that is no option, if any.
std::optional<std::string_view> fileArgument(std::span<const char* const> arguments) {
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (!argument.empty() && argument.front() != '-') return argument;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LaunchRequest> LaunchRequest::fromArguments(std::span<const char* const> arguments,
                                                          const fs::path& workingFolder) {
    LaunchRequest request;
    const auto argument = fileArgument(arguments);
    if (!argument) return request;
    const fs::path file(*argument);
    if (file.is_relative() && !workingFolder.is_absolute()) return std::nullopt;
    request.file = (workingFolder / file).lexically_normal();
    return request;
}

std::optional<LaunchRequest> LaunchRequest::fromCommandLine(std::span<const char* const> arguments,
                                                            std::string& problem) {
    std::error_code error;
    const auto workingFolder = fs::current_path(error);
    auto request = fromArguments(arguments, error ? fs::path() : workingFolder);
    if (!request) {
        problem = std::string(*fileArgument(arguments)) +
                  " was not opened: its path is relative, and the current folder cannot be found (" +
                  (error ? error.message() : std::string("it is not absolute")) + ")";
    }
    return request;
}

std::optional<fs::path> SingleInstanceChannel::defaultFolder(std::string& reason) {
    try {
        fs::path runtime;
        const auto runtimeFolder = platform::openRuntimeFolder(&runtime);
        const auto identifier = validatedBundleIdentifier(platform::Bundle::mainIdentifier());
        platform::openPrivateFolder(runtimeFolder.get(), identifier, true);
        return runtime / identifier;
    } catch (const platform::Error& error) {
        reason = error.code() == ENOENT && error.domain() == "NSPOSIXErrorDomain"
                     ? "no private runtime folder (XDG_RUNTIME_DIR)"
                     : "the private runtime folder (XDG_RUNTIME_DIR) cannot be used: " + describe(error);
        return std::nullopt;
    }
}

SingleInstanceChannel::SingleInstanceChannel(fs::path folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

std::unique_ptr<SingleInstanceChannel> SingleInstanceChannel::without(std::string reason) {
    auto channel = std::make_unique<SingleInstanceChannel>(fs::path());
    channel->unavailable_ = std::move(reason);
    return channel;
}

SingleInstanceChannel::~SingleInstanceChannel() {
    stopListening();
    // The socket goes before the lock: a launch that finds the lock free finds no listener.
    listener_.reset();
    lock_.reset();
}

bool SingleInstanceChannel::tryClaim(std::string& socketProblem) {
    auto lock = platform::FileLock::tryAcquire(lockPath(), 0600);
    if (!lock) return false;
    claim(std::move(*lock), socketProblem);
    return true;
}

void SingleInstanceChannel::claim(platform::FileLock lock, std::string& socketProblem) {
    lock_ = std::move(lock);
    try {
        listener_ = platform::LocalListener::listenAt(socketPath(), kBacklog);
    } catch (const platform::Error& error) {
        socketProblem = "its socket " + socketPath().string() + " cannot be made: " + describe(error);
        logger().error({"No single-instance socket: ", describe(error)});
    }
}

HandOver SingleInstanceChannel::claimOrHandOver(const LaunchRequest& request, std::chrono::milliseconds bound,
                                                const RequestHandler& check) {
    if (!unavailable_.empty()) {
        if (auto refusal = refusalBy(check, request)) return *refusal;
        logger().notice({"Corvane runs without taking later launches: ", unavailable_});
        return {HandOver::Outcome::withoutChannel, {}, unavailable_};
    }
    const auto start = Clock::now();
    const auto deadline = start + bound;
    const auto leaveDeadline = std::min(deadline, start + kLeaveGrace);
    for (;;) {
        std::optional<platform::FileLock> lock;
        try {
            lock = platform::FileLock::tryAcquire(lockPath(), 0600);
        } catch (const platform::Error& error) {
            if (auto refusal = refusalBy(check, request)) return *refusal;
            return {HandOver::Outcome::withoutChannel, {}, "its lock " + lockPath().string() + " cannot be taken: " + describe(error)};
        }
        if (lock) {
            // Checked with the lock held but before the socket is made: a launch that would
            // read nothing starts no instance, and launches meanwhile wait as for one starting.
            if (auto refusal = refusalBy(check, request)) return *refusal;
            std::string socketProblem;
            claim(std::move(*lock), socketProblem);
            if (socketProblem.empty()) return {HandOver::Outcome::claimed, {}, {}};
            return {HandOver::Outcome::withoutChannel, {}, socketProblem};
        }
        // Another instance holds the lock: it runs, and only it may answer.
        Attempt attempt;
        HandOver handOver = handTo(request, deadline, attempt);
        // A request once taken is never sent twice. An instance whose queue is full is asked
        // again until the bound; one that is starting (the socket comes right after the lock)
        // or ending (its socket goes with the process, a moment before the lock, and drops the
        // requests it never took) until it is there or gone.
        if (handOver.outcome != HandOver::Outcome::unanswered || (attempt.sent && !attempt.dropped)) return handOver;
        if (Clock::now() >= (attempt.queueFull ? deadline : leaveDeadline)) return handOver;
        std::this_thread::sleep_for(kRetryPause);
    }
}

HandOver SingleInstanceChannel::handTo(const LaunchRequest& request, Clock::time_point deadline, Attempt& attempt) const {
    if (request.file && !request.file->is_absolute()) {
        return {HandOver::Outcome::unsendable, {}, "the path is not absolute"};
    }
    const std::string bytes = encode(request);
    if (bytes.size() > kMaximumRequestSize) return {HandOver::Outcome::unsendable, {}, "the path is too long"};
    int error = 0;
    const auto socket = platform::connectLocal(socketPath(), error);
    if (!socket.isOpen()) {
        attempt.queueFull = error == EAGAIN;
        return {HandOver::Outcome::unanswered, {}, "its socket cannot be reached: " + describe(error)};
    }
    const auto listener = platform::peerUser(socket.get());
    if (!listener || *listener != ::getuid()) {
        logger().error({"The single-instance socket belongs to another user; nothing was sent"});
        return {HandOver::Outcome::foreignListener, {}, socketPath().string()};
    }
    attempt.sent = true;
    if (!platform::sendAll(socket.get(), bytes, deadline)) {
        attempt.dropped = Clock::now() < deadline;
        return {HandOver::Outcome::unanswered, {}, "it did not take the request"};
    }
    const auto reply = platform::receiveByte(socket.get(), deadline);
    const auto answer = reply ? answerOf(*reply) : std::nullopt;
    if (!answer) {
        // Before the deadline: the instance closed the connection without answering.
        attempt.dropped = !reply && Clock::now() < deadline;
        return {HandOver::Outcome::unanswered, {}, "it did not answer"};
    }
    return {HandOver::Outcome::answered, *answer, {}};
}

bool SingleInstanceChannel::listen(RequestHandler handler) {
    if (!lock_ || !listener_) {
        logger().notice({"Launches are not taken: this instance has no single-instance socket"});
        return false;
    }
    handler_ = std::move(handler);
    startAccepting();
    return true;
}

void SingleInstanceChannel::listenOnceFree(RequestHandler handler) {
    if (!unavailable_.empty()) return;
    handler_ = std::move(handler);
    lockPoll_ = std::make_unique<QTimer>();
    connect(lockPoll_.get(), &QTimer::timeout, this, [this] {
        std::string socketProblem;
        try {
            if (!tryClaim(socketProblem)) return;
        } catch (const platform::Error& error) {
            logger().error({"The single-instance lock cannot be taken: ", describe(error)});
        }
        lockPoll_.release()->deleteLater();
        if (listener_) startAccepting();
    });
    lockPoll_->start(kLockPoll);
}

void SingleInstanceChannel::startAccepting() {
    acceptNotifier_ = std::make_unique<QSocketNotifier>(listener_->descriptor(), QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this, &SingleInstanceChannel::acceptPending);
}

void SingleInstanceChannel::stopListening() {
    lockPoll_.reset();
    acceptNotifier_.reset();
    connections_.clear();
}

void SingleInstanceChannel::acceptPending() {
    while (connections_.size() < kMaximumConnections) {
        int error = 0;
        auto socket = listener_->accept(error);
        if (!socket.isOpen()) {
            if (error == EAGAIN) return;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) return pauseAccepting();
            // The launch gave up before it was taken: the next one is served.
            if (error == ECONNABORTED || error == EPROTO || error == EPERM) continue;
            logger().error({"The single-instance socket failed: ", describe(error)});
            return relisten();
        }
        const auto peer = platform::peerUser(socket.get());
        if (!peer || *peer != ::getuid()) {
            logger().error({"A launch request from another user was turned away"});
            continue;
        }
        auto& connection = *connections_.emplace_back(std::make_unique<Connection>(std::move(socket), this));
        Connection* const served = &connection;
        connect(connection.notifier, &QSocketNotifier::activated, this, [this, served] {
            std::array<char, kMaximumRequestSize + 1> buffer{};
            int readError = 0;
            const long count = platform::receiveAvailable(served->socket.get(), buffer, readError);
            if (count < 0 && readError == EAGAIN) return;
            if (count <= 0) return finish(served);
            served->received.append(buffer.data(), static_cast<std::size_t>(count));
            if (served->received.size() > kMaximumRequestSize) {
                logger().error({"A launch request longer than a path was turned away"});
                return finish(served);
            }
            if (served->received.find('\0') == std::string::npos) return;
            const auto request = decode(served->received);
            if (!request) {
                logger().error({"A launch request with a relative path was turned away"});
                return finish(served);
            }
            answer(served, *request);
        });
        connect(connection.deadline, &QTimer::timeout, this, [this, served] {
            logger().notice({"A launch that sent no whole request in time was dropped"});
            finish(served);
        });
        connection.deadline->start(kRequestDeadline);
    }
    // Full: the queue holds the next launches until a connection ends.
    acceptNotifier_->setEnabled(false);
}

void SingleInstanceChannel::answer(Connection* connection, const LaunchRequest& request) {
    // A launch that gave up waiting has told its user so; its request is not carried out
    // behind their back.
    std::array<char, 1> rest{};
    int error = 0;
    if (platform::receiveAvailable(connection->socket.get(), rest, error) == 0) return finish(connection);
    const LaunchAnswer reply = handler_ ? handler_(request) : LaunchAnswer::busy;
    platform::sendByte(connection->socket.get(), static_cast<char>(reply));
    finish(connection);
}

void SingleInstanceChannel::finish(Connection* connection) {
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [connection](const auto& entry) { return entry.get() == connection; });
    if (found == connections_.end()) return;
    connections_.erase(found);
    if (acceptNotifier_ && !acceptPaused_) acceptNotifier_->setEnabled(true);
}

// Out of descriptors: the waiting connection stays queued, and accepting resumes shortly,
// instead of spinning on a socket that keeps reporting it.
void SingleInstanceChannel::pauseAccepting() {
    logger().error({"No file descriptor left for a launch request; taking launches again shortly"});
    acceptNotifier_->setEnabled(false);
    acceptPaused_ = true;
    QTimer::singleShot(kAcceptPause, this, [this] {
        acceptPaused_ = false;
        if (acceptNotifier_) acceptNotifier_->setEnabled(true);
    });
}

// The listening socket broke: a new one takes its place, so that the channel never ends
// while the instance runs.
void SingleInstanceChannel::relisten() {
    // Called from the notifier's own signal.
    acceptNotifier_->setEnabled(false);
    acceptNotifier_.release()->deleteLater();
    listener_.reset();
    try {
        listener_ = platform::LocalListener::listenAt(socketPath(), kBacklog);
        startAccepting();
    } catch (const platform::Error& error) {
        logger().error({"The single-instance socket cannot be made again: ", describe(error)});
    }
}

}  // namespace corvane::shell
