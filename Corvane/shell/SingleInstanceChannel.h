#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace corvane::shell {

// What a launch of the program asks of the instance already running: to show itself again,
// or to import the files it was opened with.
struct LaunchRequest {
    std::vector<std::filesystem::path> files;  // absolute; none: show yourself again

    // The request of a command line (program name first): its arguments that are no options,
    // made absolute against `workingFolder`.
    static LaunchRequest fromArguments(const QStringList& arguments, const std::filesystem::path& workingFolder);

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// Keeps one instance of the program per user: a local socket in the user's runtime folder
// that later launches hand their request to. Only the user's own processes may connect: the
// socket is the user's alone (mode 0600 in a folder only the user can enter) and a peer of
// another user is turned away. Main thread.
class SingleInstanceChannel final : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(const LaunchRequest&)>;

    // "$XDG_RUNTIME_DIR/<bundle identifier>.socket".
    static QString defaultSocketPath();

    explicit SingleInstanceChannel(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);

    // Hands `request` to the instance listening on the socket. True once that instance took
    // it; false when none listens (no socket, or one left by an instance that crashed) or it
    // did not answer within `bound`.
    bool handToRunningInstance(const LaunchRequest& request, std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

    // Starts taking requests; a socket that no instance answers on any more is taken over.
    // False when another instance listens, or the socket cannot be made; the reason is logged.
    bool listen(RequestHandler handler);

    const QString& socketPath() const { return socketPath_; }

private:
    bool isAnswered() const;
    void accept();

    QString socketPath_;
    QLocalServer server_;
    RequestHandler handler_;
};

}  // namespace corvane::shell
