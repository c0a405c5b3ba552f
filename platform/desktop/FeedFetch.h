#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::desktop {

// Why a fetch brought no feed.
struct FeedFetchFailure {
    enum class Kind {
        noAnswer,     // nothing complete came before the deadline
        unreachable,  // no connection, or the server answered with an error status
        tooLarge,     // more than a feed can be
    };
    Kind kind;
    QString detail;
};

// One GET of the feed, given up at a deadline and as soon as the answer outgrows a feed.
// A redirect is followed only to an address the feed could have been read from in the
// first place (see UpdateFeedAddress) and never from HTTPS to plain HTTP; any other
// redirect ends the fetch before its target is looked up.
// `done` is called once, unless the fetch is destroyed first (which stops it silently);
// `done` must not destroy the fetch. Main thread.
class FeedFetch {
public:
    using Result = std::variant<QByteArray, FeedFetchFailure>;
    static constexpr qint64 kLargestFeed = 64 * 1024;

    FeedFetch(QNetworkAccessManager& network, const QUrl& address, std::chrono::milliseconds timeout,
              std::function<void(Result)> done);
    ~FeedFetch();
    FeedFetch(const FeedFetch&) = delete;
    FeedFetch& operator=(const FeedFetch&) = delete;

private:
    void stop(FeedFetchFailure failure);
    void checkRedirect(const QUrl& target);
    void finish();
    Result replyResult() const;

    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    std::optional<FeedFetchFailure> stoppedFor_;
    std::function<void(Result)> done_;
};

}  // namespace platform::desktop
