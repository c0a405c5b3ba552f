#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>

namespace corvane::test {

using namespace std::chrono_literals;

// How a program that ran to its end ended.
struct Finished {
    // Absent when it did not exit by itself (a signal, or it was stopped at the bound).
    std::optional<int> exitCode;
    std::string standardOutput;
    std::string standardError;
};

// Runs `program` to its end, killing it when it takes longer than `bound`.
Finished runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                  std::chrono::milliseconds bound = 60s);

// A program running beside the test; terminated (killed if it must be) when the object goes.
class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of the program's output not read yet, without its line feed; absent when
    // the program ends or `bound` passes first.
    std::optional<std::string> nextLine(std::chrono::milliseconds bound = 30s);
    // Reads lines until one is exactly `line`; false when the program ends or `bound` passes
    // first.
    bool waitForLine(const std::string& line, std::chrono::milliseconds bound = 30s);
    // Everything the program wrote to its output so far, also the lines passed over.
    const std::string& outputSoFar() const { return output_; }

    // Writes `text` to the program's standard input.
    void write(const std::string& text);

    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    // Waits for the program to end by itself, at most `bound`; stops it if it does not.
    Finished waitForEnd(std::chrono::milliseconds bound = 60s);

private:
    QProcess process_;
    std::string output_;
    std::size_t scanned_ = 0;
};

}  // namespace corvane::test
