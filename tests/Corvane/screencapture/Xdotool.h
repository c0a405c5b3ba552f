#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

namespace corvane::test {

using namespace std::chrono_literals;

// xdotool on one X server: synthetic input (XTEST) and window queries.
class Xdotool {
public:
    explicit Xdotool(QProcessEnvironment environment) : environment_(std::move(environment)) {}

    // Runs one xdotool command line (commands may be chained); false when it fails.
    bool run(const QStringList& arguments) const;

    // Waits until exactly `count` windows whose name matches `namePattern` (a regular
    // expression) are viewable and one of them has the input focus; false after `bound`.
    bool waitForFocusedWindows(const QString& namePattern, std::size_t count,
                               std::chrono::milliseconds bound = 30s) const;

    // The viewable windows whose name matches `namePattern`.
    std::vector<QString> viewableWindows(const QString& namePattern) const;

private:
    QString focusedWindow() const;

    QProcessEnvironment environment_;
};

}  // namespace corvane::test
