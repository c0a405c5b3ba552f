/*
 * Runs FeedUpdater against a real HTTP server on the loopback address and checks what it shows,
 * opens and stores through the fakes of the fixture. A test sets the server's answer, the feed
 * address and the stored settings, builds an updater with makeUpdater, starts a check and runs the
 * event loop until that check has ended. Only then does it read the alerts, the opened pages and
 * the request count. Whether a daily check is due follows the manual clock, which moves only when
 * a test sets it, while the network timeout and the re-check interval run in real time.
 */
#include "platform/desktop/FeedUpdater.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/foundation/Clock.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FakeDesktop.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
using corvane::test::CaseName;
using corvane::test::FakeDesktop;
using corvane::test::processEventsUntil;

const QUrl kReleasePage(QStringLiteral("https://example.org/corvane/releases/1.10.0"));

// Both placeholders are filled by a single arg call, so a percent sign in the version or the
// address is not taken for a placeholder.
QByteArray feedNaming(const char* version) {
    return QStringLiteral(R"({"version": "%1", "releasePage": "%2"})")
        .arg(QLatin1String(version), kReleasePage.toString())
        .toUtf8();
}

// An HTTP/1.1 server on 127.0.0.1 that answers every request with one fixed response, or,
// told to keep silent, reads the request and never answers.
class LocalFeedServer {
public:
    LocalFeedServer() {
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide. address() depends on this call, since serverPort() is 0 until the server
        // listens.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (auto* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/feed.json").arg(server_.serverPort()); }
    int requests() const { return requests_; }

    void answer(int status, QByteArray body) {
        status_ = status;
        body_ = std::move(body);
        silent_ = false;
    }
    void keepSilent() { silent_ = true; }

private:
    void serve(QTcpSocket* socket) {
        // A request may arrive in several pieces, so they are gathered in a buffer that the lambda
        // shares and that lives as long as the connection to the socket. The blank line that ends
        // the HTTP header marks the request as complete.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n")) return;
            // Counted before the silent check, so a test can wait for the request to arrive even
            // when no answer will follow.
            ++requests_;
            if (silent_) return;
            // The body is appended as bytes after the header has been formatted. Percent signs in
            // it stay as they are, and Content-Length is its size in bytes, not characters.
            socket->write(QStringLiteral("HTTP/1.1 %1 Status\r\nContent-Type: application/json\r\n"
                                         "Content-Length: %2\r\nConnection: close\r\n\r\n")
                              .arg(status_)
                              .arg(body_.size())
                              .toLatin1() +
                          body_);
            // Closes only after the pending bytes are written, so the answer is not cut off. The
            // disconnected signal then deletes the socket.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    int requests_ = 0;
    int status_ = 200;
    QByteArray body_;
    bool silent_ = false;
};

// Our version is 1.2.0; the feed is the local server unless a case says otherwise.
class FeedUpdaterTest : public ::testing::Test {
protected:
    // Reads the fixture's members at the moment of the call: a test that changes builtInFeed or
    // checkInterval must do so before building the updater. The updater gets a pointer to the
    // fixture's clock and so must not outlive the fixture.
    std::unique_ptr<FeedUpdater> makeUpdater(std::chrono::milliseconds timeout = 10s) {
        return std::make_unique<FeedUpdater>(FeedUpdater::Options{
            .defaults = defaults,
            .currentVersion = "1.2.0",
            .programName = QStringLiteral("Corvane"),
            .builtInFeedAddress = builtInFeed,
            .clock = &clock,
            .timeout = timeout,
            .automaticCheckInterval = checkInterval,
        });
    }

    // Waits for the running check to end and for what it shows.
    void waitForTheCheck(const FeedUpdater& updater) {
        // The 30 seconds must stay above the default timeout of 10 seconds, or a check that ends
        // by timing out would be reported as never ending. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(processEventsUntil([&] { return !updater.isChecking(); }, 30s)) << "the check never ended";
        // One more turn of the event loop delivers what was queued while the check was ending,
        // such as its alert.
        QCoreApplication::processEvents();
    }

    std::vector<QString> messagesShown() const {
        std::vector<QString> messages;
        for (const auto& alert : desktop.alerts->shown) messages.push_back(alert.messageText);
        return messages;
    }

    // Whole seconds since the epoch, the unit in which the last check is stored under
    // kLastCheckKey.
    std::int64_t nowInSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
    }

    FakeDesktop desktop;
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    // A fixed start time makes the stored times exact: they can be compared for equality because
    // no time passes on this clock during a check.
    ManualClock clock{Date{std::chrono::seconds(1'800'000'000)}};
    LocalFeedServer server;
    // Must be declared after server, because its initializer needs the port the server has already
    // been given.
    QString builtInFeed = server.address();
    // Long enough that no repeated check falls into a test by accident. A test about repetition
    // shortens it.
    std::chrono::milliseconds checkInterval = 1h;
};

struct AnswerCase {
    const char* name;
    int status;
    QByteArray body;
    QString message;
};

// The messages are compared whole, and two of them contain the typographic apostrophe ’, which a
// straight one would not match.
const QString kNewer = QStringLiteral("A new version of Corvane is available");
const QString kUpToDate = QStringLiteral("You’re up to date");
const QString kCouldNotCheck = QStringLiteral("Couldn’t Check for Updates");

class UserCheck : public FeedUpdaterTest, public ::testing::WithParamInterface<AnswerCase> {};

// A check the user asked for always tells how it ended, and nothing opens by itself.
TEST_P(UserCheck, ShowsTheOutcome) {
    server.answer(GetParam().status, GetParam().body);
    // The second button is "Later", so no page may open even in the cases that offer a newer
    // version.
    desktop.alerts->responses = {alertSecondButtonReturn};
    auto updater = makeUpdater();
    updater->checkForUpdates();
    // checkForUpdates returns while the check is still running; the answer can only come in once
    // the event loop turns.
    EXPECT_TRUE(updater->isChecking());
    waitForTheCheck(*updater);
    EXPECT_EQ(messagesShown(), std::vector<QString>{GetParam().message});
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(desktop.workspace->opened.isEmpty());
}

// Versions are expected to compare number by number: 1.10.0 is newer than 1.2.0 because 10 > 2,
// although it sorts lower as text, and 1.2 equals 1.2.0. The failing cases mostly differ from a
// good answer in one respect. TooLarge stays valid JSON with a newer version and is refused for
// its 71,680 bytes of padding alone, NotFound carries a good body under status 404, and FilePage
// names a newer version whose page is not a web address.
INSTANTIATE_TEST_SUITE_P(
    Answers, UserCheck,
    ::testing::Values(AnswerCase{"Newer", 200, feedNaming("1.10.0"), kNewer},
                      AnswerCase{"NewerPatch", 200, feedNaming("1.2.0.1"), kNewer},
                      AnswerCase{"Same", 200, feedNaming("1.2.0"), kUpToDate},
                      AnswerCase{"SameWrittenShorter", 200, feedNaming("1.2"), kUpToDate},
                      AnswerCase{"Older", 200, feedNaming("1.1.99"), kUpToDate},
                      AnswerCase{"NotJson", 200, "<html>Welcome</html>", kCouldNotCheck},
                      AnswerCase{"NoVersion", 200, R"({"releasePage": "https://example.org/"})", kCouldNotCheck},
                      AnswerCase{"FilePage", 200, R"({"version": "9.0", "releasePage": "file:///etc/passwd"})",
                                 kCouldNotCheck},
                      AnswerCase{"TooLarge", 200,
                                 feedNaming("9.0").replace("{", "{\"padding\": \"" + QByteArray(70 * 1024, 'x') + "\", "),
                                 kCouldNotCheck},
                      AnswerCase{"NotFound", 404, feedNaming("9.0"), kCouldNotCheck},
                      AnswerCase{"ServerError", 500, "", kCouldNotCheck},
                      AnswerCase{"NoContent", 204, "", kCouldNotCheck}),
    CaseName());

TEST_F(FeedUpdaterTest, TheNewerVersionAndOursAreNamed) {
    server.answer(200, feedNaming("1.10.0"));
    desktop.alerts->responses = {alertSecondButtonReturn};
    auto updater = makeUpdater();
    updater->checkForUpdates();
    waitForTheCheck(*updater);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(desktop.alerts->shown.size(), 1U);
    const auto& alert = desktop.alerts->shown.front();
    // Neither version text contains the other, so each of the two expectations can fail on its
    // own.
    EXPECT_TRUE(alert.informativeText.contains(QLatin1String("1.10.0"))) << alert.informativeText.toStdString();
    EXPECT_TRUE(alert.informativeText.contains(QLatin1String("1.2.0"))) << alert.informativeText.toStdString();
    // The order matters: the alert's return codes name buttons by position, so the first one has
    // to be the one that opens the page.
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Open Release Page"), QStringLiteral("Later")}));
}

TEST_F(FeedUpdaterTest, TheReleasePageOpensOnlyWhenTheUserAsks) {
    server.answer(200, feedNaming("1.10.0"));
    auto updater = makeUpdater();
    // One response for each of the three checks, in order: "Later", closing the alert without a
    // button, and "Open Release Page". Only the third may open anything, so the count stays 0
    // after checks 0 and 1 and becomes 1 after check 2.
    desktop.alerts->responses = {alertSecondButtonReturn, alertClosedReturn, alertFirstButtonReturn};
    for (int check = 0; check < 3; ++check) {
        updater->checkForUpdates();
        waitForTheCheck(*updater);
        EXPECT_EQ(desktop.workspace->opened.size(), check < 2 ? 0 : 1) << "after check " << check;
    }
    EXPECT_EQ(desktop.workspace->opened, QList<QUrl>{kReleasePage});
}

TEST_F(FeedUpdaterTest, AServerThatNeverAnswersIsGivenUp) {
    server.keepSilent();
    // The timeout runs in real time, so it is kept short here; the manual clock stands still
    // throughout.
    auto updater = makeUpdater(200ms);
    updater->checkForUpdates();
    waitForTheCheck(*updater);
    EXPECT_EQ(messagesShown(), std::vector<QString>{kCouldNotCheck});
    EXPECT_TRUE(desktop.alerts->shown.front().informativeText.contains(QLatin1String("did not answer")));
    // Shows that the request did reach the server, so the failure comes from the missing answer
    // and not from a failed connection.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(FeedUpdaterTest, AServerThatIsNotThereIsReported) {
    // Listening and then closing yields a port that was free a moment ago and has no listener now,
    // so connecting to it fails. The port also differs from that of the fixture's server, which is
    // still listening.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    builtInFeed = QStringLiteral("http://127.0.0.1:%1/feed.json").arg(closed.serverPort());
    closed.close();
    auto updater = makeUpdater();
    updater->checkForUpdates();
    waitForTheCheck(*updater);
    EXPECT_EQ(messagesShown(), std::vector<QString>{kCouldNotCheck});
    EXPECT_TRUE(desktop.alerts->shown.front().informativeText.contains(QLatin1String("could not be reached")));
}

// The setting wins over the address built in; a blank setting falls back to it.
TEST_F(FeedUpdaterTest, TheFeedAddressSettingWinsOverTheBuiltInOne) {
    server.answer(200, feedNaming("1.2.0"));
    // The three rounds are a setting without a built-in address, a blank setting over a built-in
    // address, and a setting over a different built-in address. In each, the address that should
    // win is the local server's, so a wrong choice leaves its request count unchanged.
    for (const auto& [builtIn, setting] : {std::pair{QString(), server.address()},
                                           std::pair{server.address(), QStringLiteral("  ")},
                                           std::pair{QStringLiteral("https://unused.invalid/"), server.address()}}) {
        builtInFeed = builtIn;
        defaults->set(FeedUpdater::kFeedAddressKey, setting.toStdString());
        // The server lives through all the rounds, so each one is measured against the count
        // before it.
        const int before = server.requests();
        auto updater = makeUpdater();
        updater->checkForUpdates();
        waitForTheCheck(*updater);
        EXPECT_EQ(server.requests(), before + 1) << builtIn.toStdString() << " / " << setting.toStdString();
    }
    EXPECT_EQ(messagesShown(), std::vector<QString>(3, kUpToDate));
}

TEST_F(FeedUpdaterTest, WithoutAFeedAddressAUserCheckSaysSoAndAutomaticChecksNeverRun) {
    // Cleared before makeUpdater, which passes the address on.
    builtInFeed.clear();
    auto updater = makeUpdater();
    updater->setAutomaticallyChecksForUpdates(true);
    updater->startAutomaticChecks();
    EXPECT_FALSE(updater->isChecking());
    EXPECT_FALSE(updater->automaticCheckIsDue());
    // Automatic checks stay silent about the missing address; the one message below comes from the
    // user's check.
    EXPECT_TRUE(desktop.alerts->shown.empty());
    updater->checkForUpdates();
    EXPECT_FALSE(updater->isChecking());
    EXPECT_EQ(messagesShown(), std::vector<QString>{QStringLiteral("Updates are not available for this build")});
    // A check that could not start leaves no time behind, so it does not count as the day's check.
    EXPECT_FALSE(defaults->integerValue(FeedUpdater::kLastCheckKey).has_value());
    EXPECT_EQ(updater->unavailabilityReason(), desktop.alerts->shown.front().informativeText);
    EXPECT_TRUE(updater->unavailabilityReason().startsWith(QStringLiteral("This copy of Corvane does not look")))
        << updater->unavailabilityReason().toStdString();
}

// The reason follows the address in force, the setting's over the built-in one.
TEST_F(FeedUpdaterTest, IsUnavailableExactlyWhileNoFeedMayBeRead) {
    auto updater = makeUpdater();
    // Plain HTTP is accepted here because the local server is on the loopback address. An empty
    // reason means that checks are available.
    EXPECT_EQ(updater->unavailabilityReason(), QString());
    // Set while the updater already exists, and the same updater must report the change: the
    // setting is read anew and not kept from construction.
    defaults->set(FeedUpdater::kFeedAddressKey, std::string("http://updates.example.org/feed.json"));
    EXPECT_TRUE(updater->unavailabilityReason().contains(QStringLiteral("not a secure (HTTPS) address")))
        << updater->unavailabilityReason().toStdString();
    // Unlike the setting, the built-in address is handed over at construction, so the expectations
    // from here on build new updaters.
    builtInFeed.clear();
    defaults->set(FeedUpdater::kFeedAddressKey, std::string("  "));
    EXPECT_TRUE(makeUpdater()->unavailabilityReason().contains(QStringLiteral("does not look for new versions")));
    defaults->set(FeedUpdater::kFeedAddressKey, std::string("https://updates.example.org/feed.json"));
    EXPECT_EQ(makeUpdater()->unavailabilityReason(), QString());
}

class RefusedFeedAddress : public FeedUpdaterTest, public ::testing::WithParamInterface<const char*> {};

// Nothing is read from an address that anyone on the way could answer for.
TEST_P(RefusedFeedAddress, IsNeverRead) {
    builtInFeed = QString::fromUtf8(GetParam());
    auto updater = makeUpdater();
    updater->setAutomaticallyChecksForUpdates(true);
    // Must neither start a check nor show an alert; the single message expected at the end belongs
    // to the user's check.
    updater->startAutomaticChecks();
    EXPECT_FALSE(updater->isChecking());
    updater->checkForUpdates();
    EXPECT_FALSE(updater->isChecking());
    EXPECT_EQ(messagesShown(), std::vector<QString>{QStringLiteral("Updates are not available")});
}

// The addresses fail for different reasons: plain HTTP to a remote host, schemes other than HTTP,
// and a host name that merely begins with 127.0.0.1. The last one requires the loopback exception
// to look at the whole host, not at its beginning.
INSTANTIATE_TEST_SUITE_P(Addresses, RefusedFeedAddress,
                         ::testing::Values("http://updates.example.org/feed.json", "ftp://127.0.0.1/feed.json",
                                           "file:///tmp/feed.json", "http://127.0.0.1.example.org/feed.json"));

struct DueCase {
    const char* name;
    bool automatic;
    // Without a value the key is left unset, as on a first run.
    std::optional<std::chrono::seconds> lastCheckAgo;  // negative: in the future
    bool due;
};

class AutomaticCheck : public FeedUpdaterTest, public ::testing::WithParamInterface<DueCase> {};

// At most once a day, counted from the last check of any kind.
TEST_P(AutomaticCheck, RunsAtStartUpOnlyWhenOnAndADayHasPassed) {
    server.answer(200, feedNaming("1.2.0"));
    // Turns the age into a stored time: 24 hours ago becomes 1,800,000,000 - 86,400 =
    // 1,799,913,600, and -2 hours becomes 1,800,007,200, which lies ahead of the clock.
    if (GetParam().lastCheckAgo) defaults->set(FeedUpdater::kLastCheckKey, nowInSeconds() - GetParam().lastCheckAgo->count());
    auto updater = makeUpdater();
    updater->setAutomaticallyChecksForUpdates(GetParam().automatic);
    EXPECT_EQ(updater->automaticCheckIsDue(), GetParam().due);
    updater->startAutomaticChecks();
    EXPECT_EQ(updater->isChecking(), GetParam().due);
    waitForTheCheck(*updater);
    EXPECT_EQ(server.requests(), GetParam().due ? 1 : 0);
    EXPECT_TRUE(desktop.alerts->shown.empty());  // up to date: nothing to say
    if (GetParam().due) {
        // The check replaces the old time with the current one, which starts a new day of waiting.
        EXPECT_EQ(defaults->integerValue(FeedUpdater::kLastCheckKey), nowInSeconds());
    }
}

// The limit is inclusive: one second short of 24 hours is not due, exactly 24 hours is. A stored
// time in the future counts as due, since otherwise a clock set back would hold off checks until
// it caught up.
INSTANTIATE_TEST_SUITE_P(
    LastChecks, AutomaticCheck,
    ::testing::Values(DueCase{"Off", false, std::nullopt, false}, DueCase{"NeverChecked", true, std::nullopt, true},
                      DueCase{"AnHourAgo", true, 1h, false}, DueCase{"AlmostADayAgo", true, 24h - 1s, false},
                      DueCase{"ADayAgo", true, 24h, true}, DueCase{"AWeekAgo", true, 7 * 24h, true},
                      DueCase{"InTheFutureAfterTheClockWentBack", true, -2h, true}),
    CaseName());

// An automatic check speaks only of a newer release: failures and "up to date" stay quiet.
TEST_F(FeedUpdaterTest, AnAutomaticCheckShowsOnlyANewerVersion) {
    struct Case {
        int status;
        QByteArray body;
        std::size_t alerts;
    };
    for (const auto& [status, body, alerts] : {Case{200, feedNaming("1.2.0"), 0}, Case{200, "garbage", 0},
                                               Case{404, "", 0}, Case{200, feedNaming("1.3"), 1}}) {
        server.answer(status, body);
        // The clock stands still, so a time stored by an earlier round would make the next check
        // not due, and the ASSERT on isChecking would fail.
        defaults->removeObject(FeedUpdater::kLastCheckKey);
        // Makes the count belong to one round. After the loop only the alert of the last round,
        // the one with version 1.3, is left.
        desktop.alerts->shown.clear();
        auto updater = makeUpdater();
        updater->setAutomaticallyChecksForUpdates(true);
        updater->startAutomaticChecks();
        ASSERT_TRUE(updater->isChecking());
        waitForTheCheck(*updater);
        EXPECT_EQ(desktop.alerts->shown.size(), alerts) << body.toStdString();
    }
    EXPECT_EQ(messagesShown(), std::vector<QString>{kNewer});
}

TEST_F(FeedUpdaterTest, ARunningProgramChecksAgainADayLater) {
    // This is how often the running updater looks whether a check is due, in real time. The day
    // itself is measured on the manual clock.
    checkInterval = 10ms;
    server.answer(200, feedNaming("1.2.0"));
    auto updater = makeUpdater();
    updater->setAutomaticallyChecksForUpdates(true);
    updater->startAutomaticChecks();
    waitForTheCheck(*updater);
    ASSERT_EQ(server.requests(), 1);
    // 23 hours are not enough; the further hour below makes exactly 24 and so reaches the limit.
    clock.setNow(clock.now() + 23h);
    EXPECT_FALSE(updater->automaticCheckIsDue());
    clock.setNow(clock.now() + 1h);
    // Nothing calls the updater here: the second request has to come from its own repeated look at
    // the clock.
    EXPECT_TRUE(processEventsUntil([&] { return server.requests() == 2; }, 30s));
    // The server counts a request before it answers, so the second check may still be running at
    // this point.
    waitForTheCheck(*updater);
    EXPECT_TRUE(desktop.alerts->shown.empty());
}

// A user check records the time too, so no automatic check follows it the same day; turning
// automatic checks on after that waits for the day to pass.
TEST_F(FeedUpdaterTest, AUserCheckCountsAsTheDaysCheck) {
    server.answer(200, feedNaming("1.2.0"));
    auto updater = makeUpdater();
    updater->startAutomaticChecks();  // automatic checks are off by default
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    EXPECT_FALSE(updater->isChecking());
    updater->checkForUpdates();
    waitForTheCheck(*updater);
    EXPECT_EQ(defaults->integerValue(FeedUpdater::kLastCheckKey), nowInSeconds());
    // Turning the checks on would start one at once if it were due; the time just stored by the
    // user's check prevents that.
    updater->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(defaults->boolForKey(FeedUpdater::kAutomaticChecksKey));
    EXPECT_FALSE(updater->isChecking());
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(FeedUpdaterTest, TurningAutomaticChecksOnChecksWhenOneIsDue) {
    server.answer(200, feedNaming("1.3"));
    auto updater = makeUpdater();
    // Has no check to start while the setting is off, but it must come first: the updater is then
    // running its automatic checks when the setting changes.
    updater->startAutomaticChecks();
    updater->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater->isChecking());
    waitForTheCheck(*updater);
    EXPECT_EQ(messagesShown(), std::vector<QString>{kNewer});
}

// The user asks while an automatic check is under way: one request, and its outcome is shown
// even though it is a failure.
TEST_F(FeedUpdaterTest, AUserCheckDuringAnAutomaticOneShowsItsOutcome) {
    server.keepSilent();
    auto updater = makeUpdater(300ms);
    updater->setAutomaticallyChecksForUpdates(true);
    updater->startAutomaticChecks();
    ASSERT_TRUE(updater->isChecking());
    // Joins the check already running instead of starting another, and from then on the outcome is
    // reported as for a user's check.
    updater->checkForUpdates();
    waitForTheCheck(*updater);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(messagesShown(), std::vector<QString>{kCouldNotCheck});
}

// The server holds its answer, so the updater surely goes while its check waits; neither the
// check's deadline nor anything else may reach it afterwards.
TEST_F(FeedUpdaterTest, AnUpdaterDestroyedDuringACheckShowsNothing) {
    server.keepSilent();
    auto updater = makeUpdater(200ms);
    updater->checkForUpdates();
    // Waits until the request has arrived, so that the updater is destroyed while it waits for the
    // answer and not while it is still connecting.
    ASSERT_TRUE(processEventsUntil([&] { return server.requests() == 1; }, 30s));
    ASSERT_TRUE(updater->isChecking());
    updater.reset();
    QElapsedTimer waited;
    // 600 ms is three times the timeout of 200 ms, so a deadline that outlived the updater would
    // have fired within the wait.
    waited.start();
    while (waited.elapsed() < 600) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(desktop.alerts->shown.empty());
}

}  // namespace
}  // namespace platform::desktop
