/*
 * Drives a QProcess through its blocking waits, so that a test can follow a program without
 * running an event loop. Output read by line gathers in one string that is never cut, and an
 * offset marks where the lines not handed out yet begin. The destructor and an exceeded bound in
 * waitForEnd share one stop, which asks the program to end before it kills it.
 */
#include "tests/support/x11/ChildProcess.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <stdexcept>

namespace corvane::test {
namespace {

void start(QProcess& process, const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        throw std::runtime_error("cannot start " + program.toStdString() + ": " + process.errorString().toStdString());
    }
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        // Waits again after the kill, so that the process is reaped before its QProcess is
        // destroyed.
        process.waitForFinished(10000);
    }
}

std::optional<int> exitCodeOf(const QProcess& process) {
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process.exitCode();
}

}  // namespace

Finished runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                  std::chrono::milliseconds bound) {
    ChildProcess child(program, arguments, environment);
    return child.waitForEnd(bound);
}

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment) {
    start(process_, program, arguments, environment);
}

ChildProcess::~ChildProcess() { stop(process_); }

// An unfinished line stays in the buffer for a later call: after "ab\ncd" this returns "ab", the
// offset becomes 3, and "cd" is held back until its line feed arrives. If the program ends without
// one, "cd" is never returned as a line.
std::optional<std::string> ChildProcess::nextLine(std::chrono::milliseconds bound) {
    const QDeadlineTimer deadline(bound);
    for (;;) {
        // Asked before reading, so that the last read after the end still gets looked at.
        const bool running = isRunning();
        output_ += process_.readAllStandardOutput().toStdString();
        const auto end = output_.find('\n', scanned_);
        if (end != std::string::npos) {
            std::string line = output_.substr(scanned_, end - scanned_);
            scanned_ = end + 1;
            return line;
        }
        if (deadline.hasExpired() || !running) return std::nullopt;
        // This wait also lets QProcess take in output and notice the end of the program. It lasts
        // at least 1 ms, also when the deadline passes just before it.
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

bool ChildProcess::waitForLine(const std::string& line, std::chrono::milliseconds bound) {
    const QDeadlineTimer deadline(bound);
    // All lines share one deadline; at 0 ms left, nextLine still looks once at what has already
    // arrived.
    while (const auto next = nextLine(std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())))) {
        if (*next == line) return true;
    }
    return false;
}

void ChildProcess::write(const std::string& text) {
    process_.write(text.data(), static_cast<qint64>(text.size()));
    process_.waitForBytesWritten(30000);
}

Finished ChildProcess::waitForEnd(std::chrono::milliseconds bound) {
    // waitForFinished is also false for a program that had already ended; stop then returns at
    // once and the exit code is kept.
    if (!process_.waitForFinished(static_cast<int>(bound.count()))) stop(process_);
    Finished finished{exitCodeOf(process_), output_ + process_.readAllStandardOutput().toStdString(),
                      process_.readAllStandardError().toStdString()};
    return finished;
}

}  // namespace corvane::test
