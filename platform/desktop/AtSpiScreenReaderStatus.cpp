/*
 * Asks the accessibility bus over D-Bus whether a screen reader is on, with one blocking property
 * read per call and nothing cached. A lost connection, an error reply and a value of another type
 * all read as no.
 */
#include "platform/desktop/AtSpiScreenReaderStatus.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace platform::desktop {

AtSpiScreenReaderStatus::AtSpiScreenReaderStatus(QDBusConnection bus, int timeoutMilliseconds)
    : bus_(std::move(bus)), timeoutMilliseconds_(timeoutMilliseconds) {}

bool AtSpiScreenReaderStatus::isScreenReaderRunning() const {
    if (!bus_.isConnected()) return false;
    auto request = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                  QStringLiteral("org.freedesktop.DBus.Properties"),
                                                  QStringLiteral("Get"));
    request << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    // Asking must not launch the accessibility bus on a desktop that runs without it.
    request.setAutoStartService(false);
    // Holds the calling thread until the reply or the timeout; a failure comes back as an error
    // message, not an exception.
    const QDBusMessage reply = bus_.call(request, QDBus::Block, timeoutMilliseconds_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // Properties.Get wraps its result in a variant.
    const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

}  // namespace platform::desktop
