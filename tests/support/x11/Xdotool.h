#pragma once

#include <QPoint>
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

    // Drags with the left button from `from` to `to` (root-window pixels).
    bool drag(QPoint from, QPoint to) const;

    // Whether exactly `count` windows whose name matches `namePattern` (a regular expression)
    // are viewable and one of them has the input focus.
    bool showsFocusedWindows(const QString& namePattern, std::size_t count) const;

    // Waits until showsFocusedWindows holds; false after `bound`. Blocks the caller's event
    // loop: for windows of other programs.
    bool waitForFocusedWindows(const QString& namePattern, std::size_t count,
                               std::chrono::milliseconds bound = 30s) const;

    // The viewable windows whose name matches `namePattern`.
    std::vector<QString> viewableWindows(const QString& namePattern) const;

private:
    QString focusedWindow() const;

    QProcessEnvironment environment_;
};

}  // namespace corvane::test
