/*
 * Drives xdotool by starting a new process for each command and waiting for it to end. Input calls
 * judge success by the exit code, while queries read window ids as text from standard output. The
 * focus check combines two such queries, and the wait repeats that check until it holds or time
 * runs out.
 */
#include "tests/support/x11/Xdotool.h"

#include "tests/support/PollUntil.h"
#include "tests/support/x11/ChildProcess.h"

#include <algorithm>

namespace corvane::test {

bool Xdotool::run(const QStringList& arguments) const {
    return runToEnd("xdotool", arguments, environment_).exitCode == 0;
}

bool Xdotool::drag(QPoint from, QPoint to) const {
    return run({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1", "mousemove",
                QString::number(to.x()), QString::number(to.y()), "mouseup", "1"});
}

// The exit code is not looked at: a search that prints nothing gives an empty list.
std::vector<QString> Xdotool::viewableWindows(const QString& namePattern) const {
    const Finished found = runToEnd("xdotool", {"search", "--onlyvisible", "--name", namePattern}, environment_);
    std::vector<QString> windows;
    for (const QString& line : QString::fromStdString(found.standardOutput).split('\n', Qt::SkipEmptyParts)) {
        windows.push_back(line.trimmed());
    }
    return windows;
}

QString Xdotool::focusedWindow() const {
    return QString::fromStdString(runToEnd("xdotool", {"getwindowfocus"}, environment_).standardOutput).trimmed();
}

bool Xdotool::showsFocusedWindows(const QString& namePattern, std::size_t count) const {
    const auto windows = viewableWindows(namePattern);
    // Focus is queried only once the count matches. A count of 0 never holds, as an empty list
    // can't contain the focused window.
    return windows.size() == count && std::find(windows.begin(), windows.end(), focusedWindow()) != windows.end();
}

bool Xdotool::waitForFocusedWindows(const QString& namePattern, std::size_t count,
                                    std::chrono::milliseconds bound) const {
    // Each look starts xdotool twice.
    return pollUntil([&] { return showsFocusedWindows(namePattern, count); }, bound, std::chrono::milliseconds(20));
}

}  // namespace corvane::test
