/*
 * Checks that AtSpiScreenReaderStatus reports the ScreenReaderEnabled flag found on a D-Bus
 * connection, and false when the service or the whole bus is absent. The fixture starts its own
 * dbus-daemon and opens two named connections to it: "service" publishes a fake status object,
 * "reader" is handed to the class under test. The service must be registered before the question
 * is asked, and the test thread must keep handling events until the answer is there.
 */
#include "platform/desktop/AtSpiScreenReaderStatus.h"
#include "tests/support/EventLoopWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <future>

namespace platform::desktop {
namespace {

using corvane::test::processEventsUntil;

// What the accessibility bus launcher answers on the session bus.
class FakeAccessibilityStatus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool ScreenReaderEnabled READ screenReaderEnabled)

public:
    explicit FakeAccessibilityStatus(bool enabled) : enabled_(enabled) {}
    bool screenReaderEnabled() const { return enabled_; }

private:
    bool enabled_;
};

// A private session bus of our own, so the test neither needs nor touches the desktop's.
class PrivateBus : public ::testing::Test {
protected:
    // The daemon prints its address on standard output, so the first full line gives the address
    // to connect to. With --nofork it stays the direct child of daemon_, which lets TearDown end
    // it. Where dbus-daemon is not installed the tests are skipped.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        ASSERT_TRUE(processEventsUntil([this] { return daemon_.canReadLine(); }));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }

    // Runs after a skipped or failed SetUp too, so the daemon may never have started. The
    // connections are closed first, while their bus still exists.
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(5000);
        }
    }

    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

    // The question blocks until the bus answers, and our own service answers on this
    // thread's event loop: ask from a worker thread.
    bool askScreenReaderRunning(const AtSpiScreenReaderStatus& status) {
        auto answer = std::async(std::launch::async, [&status] { return status.isScreenReaderRunning(); });
        processEventsUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return answer.get();
    }

    // The object is registered before the name, so whoever sees org.a11y.Bus on the bus can
    // already read its property.
    void serve(FakeAccessibilityStatus& status) {
        auto service = connect(QStringLiteral("service"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/a11y/bus"), &status,
                                           QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.a11y.Bus")));
    }

    QProcess daemon_;
    QString address_;
};

TEST_F(PrivateBus, AnswersTheFlagOfTheAccessibilityBus) {
    for (bool enabled : {true, false}) {
        FakeAccessibilityStatus status(enabled);
        serve(status);
        AtSpiScreenReaderStatus reader(connect(QStringLiteral("reader")));
        EXPECT_EQ(askScreenReaderRunning(reader), enabled);
        // Qt keeps connections by name and would return the old one for a name still in use, so
        // both are dropped before the next round opens them again.
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    }
}

TEST_F(PrivateBus, IsFalseWhenTheServiceIsAbsent) {
    AtSpiScreenReaderStatus reader(connect(QStringLiteral("reader")));
    EXPECT_FALSE(askScreenReaderRunning(reader));
}

TEST(AtSpiScreenReaderStatus, IsFalseWithoutABus) {
    auto bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/corvane-bus"),
                                             QStringLiteral("nowhere"));
    // Nothing on this thread has to answer here, so the question can be asked directly, without a
    // worker.
    ASSERT_FALSE(bus.isConnected());
    EXPECT_FALSE(AtSpiScreenReaderStatus(bus).isScreenReaderRunning());
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace platform::desktop

#include "AtSpiScreenReaderStatusTests.moc"
