/*
 * The constructor sends the request and ties the reply's signals and a one-shot deadline to the
 * private handlers. Whatever ends the fetch early goes through stop(), which notes the reason and
 * aborts the reply; the abort makes the reply finish, so success and failure both reach finish(),
 * where the callback is called. A noted reason takes precedence over what the reply itself
 * reports.
 */
#include "platform/desktop/FeedFetch.h"

#include "platform/desktop/UpdateFeedAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform::desktop {

FeedFetch::FeedFetch(QNetworkAccessManager& network, const QUrl& address, std::chrono::milliseconds timeout,
                     std::function<void(Result)> done)
    : done_(std::move(done)) {
    QNetworkRequest request(address);
    // The feed is small and says what is new now; an old copy would hide a release.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Every redirect is judged here: the loopback exception for plain HTTP must not carry
    // over to whatever host a local server names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    reply_ = network.get(request);
    QObject::connect(reply_, &QNetworkReply::redirected, reply_, [this](const QUrl& target) { checkRedirect(target); });
    QObject::connect(reply_, &QNetworkReply::downloadProgress, reply_, [this](qint64 received, qint64 total) {
        // Qt gives a total of -1 while the length is unknown, so the received count has to catch
        // those bodies. Exactly 65536 bytes still pass.
        if (received > kLargestFeed || total > kLargestFeed) stop({FeedFetchFailure::Kind::tooLarge, {}});
    });
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { finish(); });
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_,
                     [this] { stop({FeedFetchFailure::Kind::noAnswer, {}}); });
    deadline_.start(timeout);
}

FeedFetch::~FeedFetch() {
    if (!reply_) return;
    // Disconnecting comes first because abort() emits finished, which would otherwise run finish()
    // and call the callback during destruction.
    reply_->disconnect();
    reply_->abort();
    reply_->deleteLater();
}

void FeedFetch::stop(FeedFetchFailure failure) {
    if (stoppedFor_ || !reply_) return;
    // Only the first reason is kept, and it must be set before the abort, since finish() reads it.
    stoppedFor_ = std::move(failure);
    reply_->abort();  // finishes the reply, and with it this fetch
}

void FeedFetch::checkRedirect(const QUrl& target) {
    if (!reply_ || stoppedFor_) return;
    const QUrl from = reply_->url();
    const bool lessSafe = from.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
    const auto readable = UpdateFeedAddress::fromSetting(target.toString(QUrl::FullyEncoded)).status;
    if (lessSafe || readable != UpdateFeedAddress::Status::accepted) {
        stop({FeedFetchFailure::Kind::unreachable,
              QStringLiteral("redirected to an address that is not secure: %1")
                  .arg(target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment))});
        return;
    }
    // Under the user-verified policy the reply waits for this signal before it follows the
    // redirect.
    emit reply_->redirectAllowed();
}

void FeedFetch::finish() {
    deadline_.stop();
    // The callback is taken out and cleared before it is called, so a second finish finds none.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(stoppedFor_ ? Result(*stoppedFor_) : replyResult());
}

FeedFetch::Result FeedFetch::replyResult() const {
    if (reply_->error() != QNetworkReply::NoError) {
        return FeedFetchFailure{FeedFetchFailure::Kind::unreachable, reply_->errorString()};
    }
    const auto status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        return FeedFetchFailure{FeedFetchFailure::Kind::unreachable, QStringLiteral("HTTP status %1").arg(status)};
    }
    // One byte past the limit is enough to tell a body that is too large from one that just fits.
    auto body = reply_->read(kLargestFeed + 1);
    if (body.size() > kLargestFeed) return FeedFetchFailure{FeedFetchFailure::Kind::tooLarge, {}};
    return body;
}

}  // namespace platform::desktop
