/*
 * Carries a check for updates from the stored address to the alert. The timer, the start-up call
 * and the user's request all lead to start(), which resolves the address, notes the time and
 * creates the fetch; its result is queued back to finish(), which compares versions and decides
 * whether to speak up. A non-null fetch_ is what marks a check as running, and userIsWaiting_
 * remembers whether somebody wants to see the outcome. Settings are read anew for each check, so a
 * changed address or switch needs no restart.
 */
#include "platform/desktop/FeedUpdater.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/UserDefaults.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QGuiApplication>

#include <optional>

namespace platform::desktop {
namespace {

constexpr auto kDay = std::chrono::hours(24);

const Logger& logger() {
    static const Logger instance = Logger::forCategory("Updater");
    return instance;
}

std::int64_t secondsSince1970(Date date) {
    return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

// QUrl keeps schemes in lower case, so an address written with "HTTPS" matches too.
bool isWebPage(const QUrl& url) {
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

const char* describe(UpdateCheckOutcome::Kind kind) {
    switch (kind) {
    case UpdateCheckOutcome::Kind::newerVersion: return "a newer version is available";
    case UpdateCheckOutcome::Kind::upToDate: return "up to date";
    case UpdateCheckOutcome::Kind::malformedFeed: return "the feed could not be read";
    case UpdateCheckOutcome::Kind::noAnswer: return "the server did not answer";
    case UpdateCheckOutcome::Kind::unreachable: return "the server could not be reached";
    case UpdateCheckOutcome::Kind::noFeedAddress: return "this build has no feed";
    case UpdateCheckOutcome::Kind::refusedFeedAddress: return "the feed's address is not secure";
    }
    return "unknown";
}

// Why no check can read `address`; none when one can.
std::optional<UpdateCheckOutcome::Kind> unavailability(const UpdateFeedAddress& address) {
    switch (address.status) {
    case UpdateFeedAddress::Status::accepted: return std::nullopt;
    case UpdateFeedAddress::Status::absent: return UpdateCheckOutcome::Kind::noFeedAddress;
    case UpdateFeedAddress::Status::refused: return UpdateCheckOutcome::Kind::refusedFeedAddress;
    }
    // Reached only by a status outside the enumeration, which is treated as refused so that no
    // fetch starts.
    return UpdateCheckOutcome::Kind::refusedFeedAddress;
}

}  // namespace

// With a version that does not parse, the comparison in outcomeOf() runs against the default
// ReleaseVersion. The timer is only prepared here; startAutomaticChecks() starts it.
FeedUpdater::FeedUpdater(Options options)
    : options_(std::move(options)),
      currentVersion_(ReleaseVersion::parse(options_.currentVersion).value_or(ReleaseVersion())) {
    if (options_.clock == nullptr) options_.clock = &platform::systemClock();
    automaticTimer_.setInterval(options_.automaticCheckInterval);
    QObject::connect(&automaticTimer_, &QTimer::timeout, &automaticTimer_, [this] { checkIfDue(); });
}

FeedUpdater::~FeedUpdater() = default;

std::unique_ptr<FeedUpdater> FeedUpdater::forRunningProgram() {
    return std::make_unique<FeedUpdater>(Options{
        .defaults = UserDefaults::standard(),
        .currentVersion = platform::Bundle::main().shortVersion,
        .programName = QGuiApplication::applicationDisplayName(),
        .builtInFeedAddress = UpdateFeedAddress::builtIn(),
    });
}

bool FeedUpdater::automaticallyChecksForUpdates() const { return options_.defaults->boolForKey(kAutomaticChecksKey); }

void FeedUpdater::setAutomaticallyChecksForUpdates(bool automatically) {
    options_.defaults->set(kAutomaticChecksKey, automatically);
    // Switching on takes effect at once instead of at the next timer tick, but before
    // startAutomaticChecks() it only stores the setting.
    if (automatically && automaticChecksStarted_) checkIfDue();
}

void FeedUpdater::checkForUpdates() {
    // A running fetch is joined rather than replaced: finish() will see the flag and show the
    // outcome.
    if (isChecking()) {
        userIsWaiting_ = true;
        return;
    }
    start(true);
}

void FeedUpdater::startAutomaticChecks() {
    automaticChecksStarted_ = true;
    automaticTimer_.start();
    checkIfDue();
}

UpdateFeedAddress FeedUpdater::feedAddress() const {
    const auto stored = options_.defaults->stringValue(kFeedAddressKey).value_or(std::string());
    // Trimming makes a setting of nothing but spaces count as blank, so the built-in address is
    // used.
    const auto address = QString::fromStdString(stored).trimmed();
    return UpdateFeedAddress::fromSetting(address.isEmpty() ? options_.builtInFeedAddress : address);
}

// The words of the alert a check the user asks for would show.
QString FeedUpdater::unavailabilityReason() const {
    const auto kind = unavailability(feedAddress());
    if (!kind) return {};
    return UpdateCheckOutcome{*kind}
        .alert(options_.programName, QString::fromStdString(options_.currentVersion))
        .informativeText;
}

bool FeedUpdater::automaticCheckIsDue() const {
    if (!automaticallyChecksForUpdates() || feedAddress().status != UpdateFeedAddress::Status::accepted) return false;
    const auto last = options_.defaults->integerValue(kLastCheckKey);
    if (!last) return true;
    const auto now = secondsSince1970(options_.clock->now());
    // With a last check at 1000000, the next is due from 1086400 on, 86400 seconds later; at
    // 1086399 it is not.
    return *last > now || now - *last >= std::chrono::duration_cast<std::chrono::seconds>(kDay).count();
}

void FeedUpdater::checkIfDue() {
    if (!isChecking() && automaticCheckIsDue()) start(false);
}

// Callers must make sure no check is running: assigning fetch_ would destroy the running fetch,
// and its callback would never come.
void FeedUpdater::start(bool byUser) {
    const auto address = feedAddress();
    if (const auto kind = unavailability(address)) {
        logger().notice({"No check for updates: ", describe(*kind)});
        // Only a user gets an alert here; an automatic check without a usable address leaves just
        // the log line.
        if (byUser) present({*kind});
        return;
    }
    // Noted before the fetch, so a failed attempt uses up the day as well and an unreachable
    // server is not asked again at every tick. A check by the user also postpones the next
    // automatic one.
    options_.defaults->set(kLastCheckKey, secondsSince1970(options_.clock->now()));
    userIsWaiting_ = byUser;
    // The outcome is handled from the event loop, after the fetch has returned: the fetch
    // can then be released, and an alert's modal loop does not run inside the network code.
    fetch_ = std::make_shared<FeedFetch>(network_, address.url, options_.timeout, [this](FeedFetch::Result result) {
        // network_ is the context object, so destroying the updater drops a queued call before it
        // can touch a dead `this`. The result is captured by value because it must outlast the
        // callback.
        QMetaObject::invokeMethod(&network_, [this, result] { finish(result); }, Qt::QueuedConnection);
    });
}

void FeedUpdater::finish(const FeedFetch::Result& result) {
    // Released before any alert, so isChecking() is already false while the modal loop runs and
    // the user can start another check from there.
    fetch_.reset();
    const bool byUser = std::exchange(userIsWaiting_, false);
    const auto outcome = outcomeOf(result);
    logger().info({"Checked for updates: ", describe(outcome.kind)});
    if (byUser || outcome.kind == UpdateCheckOutcome::Kind::newerVersion) present(outcome);
}

UpdateCheckOutcome FeedUpdater::outcomeOf(const FeedFetch::Result& result) const {
    if (const auto* failure = std::get_if<FeedFetchFailure>(&result)) {
        switch (failure->kind) {
        case FeedFetchFailure::Kind::noAnswer: return {UpdateCheckOutcome::Kind::noAnswer};
        case FeedFetchFailure::Kind::unreachable: return {UpdateCheckOutcome::Kind::unreachable, {}, failure->detail};
        // An oversized answer is shown to the user as a feed that could not be read.
        case FeedFetchFailure::Kind::tooLarge: return {UpdateCheckOutcome::Kind::malformedFeed};
        }
    }
    // Each failure kind has returned above, so the variant holds the body here.
    const auto feed = UpdateFeed::parse(std::get<QByteArray>(result));
    if (!feed) return {UpdateCheckOutcome::Kind::malformedFeed};
    // Only a strictly greater version is news: 1.4.0 in the feed against our 1.4.0, or an older
    // one, is up to date.
    const auto kind = feed->version > currentVersion_ ? UpdateCheckOutcome::Kind::newerVersion
                                                      : UpdateCheckOutcome::Kind::upToDate;
    return {kind, feed};
}

void FeedUpdater::present(const UpdateCheckOutcome& outcome) const {
    const auto alert = outcome.alert(options_.programName, QString::fromStdString(options_.currentVersion));
    const auto response = Desktop::services().alerts->runModal(alert);
    // The first button means "open the page" only in the alert for a newer version; in the others
    // it must not lead anywhere.
    if (outcome.kind != UpdateCheckOutcome::Kind::newerVersion || response != alertFirstButtonReturn) return;
    // The feed only holds web pages; this guards the one place a page leaves the program.
    if (outcome.feed && isWebPage(outcome.feed->releasePage)) {
        Desktop::services().workspace->openURL(outcome.feed->releasePage);
    }
}

}  // namespace platform::desktop
