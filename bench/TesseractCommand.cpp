/*
 * Runs the tesseract program as a child process and returns what it prints, with the wall time in
 * the case of a reading. Both public functions go through one helper, which waits without a time
 * limit and throws when the program cannot start, crashes or exits with a status other than 0. A
 * reading lets that exception reach its caller, while the version query turns it into a fixed
 * text.
 */
#include "bench/TesseractCommand.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <stdexcept>

namespace corvane::bench {
namespace {

const QString kProgram = QStringLiteral("tesseract");

// Runs the program to its end; its standard output, or an exception.
QByteArray run(const QStringList& arguments) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(kProgram, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        throw std::runtime_error("cannot start tesseract: " + process.errorString().toStdString());
    }
    process.waitForFinished(-1);
    // The exit status comes first because the exit code means something only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error("tesseract failed with exit code " + std::to_string(process.exitCode()));
    }
    return process.readAllStandardOutput();
}

}  // namespace

CommandReading readWithTesseractCommand(const std::filesystem::path& png, std::optional<int> pageSegmentation) {
    const auto start = std::chrono::steady_clock::now();
    QStringList arguments{QString::fromStdString(png.string()), QStringLiteral("stdout"), QStringLiteral("-l"),
                          QStringLiteral("eng")};
    if (pageSegmentation) arguments << QStringLiteral("--psm") << QString::number(*pageSegmentation);
    const QByteArray output = run(arguments);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return {output.toStdString(), elapsed.count()};
}

std::string tesseractCommandVersion() {
    try {
        const QByteArray output = run({QStringLiteral("--version")});
        const auto end = output.indexOf('\n');
        // indexOf gives -1 when there is no newline, and then the whole output is the first line.
        return output.left(end < 0 ? output.size() : end).trimmed().toStdString();
    } catch (const std::runtime_error&) {
        return "tesseract (version unknown)";
    }
}

}  // namespace corvane::bench
