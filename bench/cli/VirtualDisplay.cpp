#include "VirtualDisplay.h"

#include <stdexcept>

namespace corvane::bench {

VirtualDisplay::VirtualDisplay() {
    // -displayfd 1: the server picks a free display and writes its number to our pipe once
    // it accepts clients, so there is neither a guessed number nor a wait for a socket.
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1400x1000x24"), QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-br"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(10000)) {
        throw std::runtime_error("cannot start Xvfb: " + server_.errorString().toStdString());
    }
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(20000)) number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) {
        server_.kill();
        server_.waitForFinished(5000);
        throw std::runtime_error("Xvfb named no display");
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay() {
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

}  // namespace corvane::bench
