/*
 * Lets a later launch pass its files over a local socket to the instance already running. The
 * sender connects, writes the encoded request and waits for one answering byte; the receiver
 * gathers bytes until the request is complete, answers, hangs up and then calls the handler.
 * encode, isComplete and decode share one zero-byte format, so they must change together. listen
 * settles which process is the running instance, and removes a socket file only after a probe got
 * no answer from it.
 */
#include "Corvane/shell/SingleInstanceChannel.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace corvane::shell {
namespace {

// A request is a handful of paths; anything larger is not one of ours.
constexpr qint64 kMaximumRequestSize = 1024 * 1024;
constexpr char kTaken = 'k';

const platform::Logger& logger() {
    static const auto channel = platform::Logger::forCategory("SingleInstance");
    return channel;
}

// The kernel fills in the peer's credentials, not the peer itself. If they cannot be read the
// result is false, and accept drops the connection.
bool isSameUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// On the socket a request is its paths, each ended by a zero byte, and one zero byte more
// (a path is never empty and never holds a zero byte).
QByteArray encode(const LaunchRequest& request) {
    QByteArray bytes;
    // The + 1 takes in the zero that ends c_str(). The single path "/a" thus becomes four bytes:
    // '/', 'a', 0, 0.
    for (const auto& file : request.files) bytes.append(file.string().c_str(), static_cast<qsizetype>(file.string().size() + 1));
    bytes.append('\0');
    return bytes;
}

// A lone zero is the request without files. Otherwise two zeros in a row mark the end, which
// cannot occur earlier because no path is empty; "/a" with one zero still waits for more.
bool isComplete(const QByteArray& bytes) { return bytes == QByteArray(1, '\0') || bytes.endsWith(QByteArray(2, '\0')); }

LaunchRequest decode(const QByteArray& bytes) {
    LaunchRequest request;
    for (const auto& file : bytes.split('\0')) {
        // split also yields empty pieces around the closing zeros; keeping them would add empty
        // paths.
        if (!file.isEmpty()) request.files.emplace_back(file.toStdString());
    }
    return request;
}

}  // namespace

LaunchRequest LaunchRequest::fromArguments(const QStringList& arguments, const std::filesystem::path& workingFolder) {
    LaunchRequest request;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const auto& argument = arguments[index];
        if (argument.startsWith(QLatin1Char('-'))) continue;
        // An absolute argument replaces workingFolder in this join. A relative one is appended and
        // tidied as text, without a look at the disk: "../b.png" in /home/u becomes /home/b.png.
        request.files.push_back((workingFolder / argument.toStdString()).lexically_normal());
    }
    return request;
}

QString SingleInstanceChannel::defaultSocketPath() {
    const auto folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const auto identifier = platform::Bundle::mainIdentifier().value_or("Corvane");
    return QDir(folder).filePath(QString::fromStdString(identifier) + QStringLiteral(".socket"));
}

SingleInstanceChannel::SingleInstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
    // Has to be set before listen, which applies it when it creates the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceChannel::accept);
}

bool SingleInstanceChannel::handToRunningInstance(const LaunchRequest& request, std::chrono::milliseconds bound) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    const int milliseconds = static_cast<int>(bound.count());
    if (!socket.waitForConnected(milliseconds)) return false;
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(milliseconds)) return false;
    char answer = 0;
    while (socket.bytesAvailable() == 0) {
        // A peer that hangs up without answering makes this wait fail, so the loop cannot go on
        // for ever.
        if (!socket.waitForReadyRead(milliseconds)) return false;
    }
    // The byte says the request arrived whole; the other side sends it before its handler runs, so
    // it tells nothing about the import.
    return socket.getChar(&answer) && answer == kTaken;
}

// Something answers on the socket: an instance is running.
bool SingleInstanceChannel::isAnswered() const {
    QLocalSocket probe;
    probe.connectToServer(socketPath_);
    const bool answered = probe.waitForConnected(1000);
    // The probe sends no bytes, so an instance at the other end never sees a complete request and
    // its handler does not run.
    probe.abort();
    return answered;
}

bool SingleInstanceChannel::listen(RequestHandler handler) {
    // Stored before the server listens, so that it is in place when the first request comes in.
    handler_ = std::move(handler);
    if (!server_.listen(socketPath_) && server_.serverError() == QAbstractSocket::AddressInUseError) {
        if (isAnswered()) {
            logger().notice({"Another instance of Corvane already listens for launches"});
            return false;
        }
        // Left by an instance that ended without removing it.
        QLocalServer::removeServer(socketPath_);
        server_.listen(socketPath_);
    }
    // Covers both attempts above: a first failure for another reason than a used address, and a
    // failed second try.
    if (!server_.isListening()) {
        logger().error({"The single-instance socket cannot be made: ", server_.errorString().toStdString()});
        return false;
    }
    QFile::setPermissions(socketPath_, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

void SingleInstanceChannel::accept() {
    while (auto* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            logger().error({"A launch request from another user was turned away"});
            socket->abort();
            continue;
        }
        // A request may arrive in several pieces. The lambda shares ownership of this buffer, so
        // it lives as long as the connection to readyRead.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            if (received->size() > kMaximumRequestSize) {
                socket->abort();
                return;
            }
            if (!isComplete(*received)) return;
            // Answer and hang up first: the sender is blocked waiting for this byte, and the
            // handler may take its time.
            socket->putChar(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            if (handler_) handler_(decode(*received));
        });
    }
}

}  // namespace corvane::shell
