#include "TerminalScreens.h"

#include "ScreenGrab.h"
#include "ScreenPalettes.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

const std::vector<std::string> kSession{
    "$ grep -rn \"TODO\" src/ | head -2",
    "src/io.c:42:  // TODO: it's \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 fix\xE2\x80\xA6",
    "src/ui.c:7:  if (a[i] < b && !(c | d)) { x = ~y; }",
    "$ echo 'C:\\tmp\\O0 l1 I1' `date +%Y`",
    "C:\\tmp\\O0 l1 I1 2026",
    "$ cat NOTES",
    "\xE2\x80\xA2 ship v1.0l \xE2\x80\x94 \"done\" \xC2\xA9 Corvane\xE2\x84\xA2",
};

struct Terminal {
    QString family;
    std::string word;
    ScreenTheme theme;
    int points;
};

QStringList xtermArguments(const Terminal& terminal, const std::filesystem::path& text) {
    const bool light = terminal.theme == ScreenTheme::light;
    // The cursor is hidden first, so the last line is only the text.
    return {QStringLiteral("-fa"), terminal.family, QStringLiteral("-fs"), QString::number(terminal.points),
            QStringLiteral("-geometry"), QStringLiteral("72x9+0+0"), QStringLiteral("-bw"), QStringLiteral("0"),
            QStringLiteral("-bg"), light ? QStringLiteral("#ffffff") : QStringLiteral("#282c34"),
            QStringLiteral("-fg"), light ? QStringLiteral("#1e1e1e") : QStringLiteral("#dcdfe4"),
            QStringLiteral("+sb"), QStringLiteral("-u8"), QStringLiteral("-hold"), QStringLiteral("-e"),
            QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("printf '\\033[?25l'; cat \"$1\""),
            QStringLiteral("sh"), QString::fromStdString(text.string())};
}

// The terminal's window is what differs from the empty (black) screen; its text is what
// differs from the terminal's own background.
QRect textArea(const QImage& screen) {
    const QRect window = contentRect(screen, screen.rect(), 0);
    return window == screen.rect() ? QRect() : contentRect(screen, window, 6);
}

CapturedScreen capturedTerminal(const Terminal& terminal, const std::filesystem::path& text) {
    QProcess xterm;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xterm.setProcessEnvironment(environment);
    xterm.start(QStringLiteral("xterm"), xtermArguments(terminal, text));
    if (!xterm.waitForStarted(10000)) throw std::runtime_error("cannot start xterm: " + xterm.errorString().toStdString());
    const QImage screen = settledGrab(0, [](const QImage& image) {
        const QRect area = textArea(image);
        const QRect window = contentRect(image, image.rect(), 0);
        return !area.isEmpty() && area != window;
    });
    xterm.terminate();
    if (!xterm.waitForFinished(5000)) xterm.kill();
    xterm.waitForFinished(5000);
    const std::string name = "xterm-" + terminal.word + "-" + themeName(terminal.theme) + "-" +
                             std::to_string(terminal.points) + "pt";
    return {name, screen.copy(textArea(screen)), kSession, {}};
}

}  // namespace

std::vector<CapturedScreen> capturedTerminalScreens(const std::filesystem::path& scratch) {
    const auto text = scratch / "session.txt";
    {
        std::ofstream stream(text, std::ios::binary | std::ios::trunc);
        for (const auto& line : kSession) stream << line << '\n';
        if (!stream) throw std::runtime_error("cannot write " + text.string());
    }
    const std::vector<Terminal> terminals{
        {QStringLiteral("DejaVu Sans Mono"), "dejavu", ScreenTheme::light, 10},
        {QStringLiteral("DejaVu Sans Mono"), "dejavu", ScreenTheme::dark, 9},
        {QStringLiteral("Liberation Mono"), "liberation", ScreenTheme::light, 9},
        {QStringLiteral("Liberation Mono"), "liberation", ScreenTheme::dark, 10},
    };
    std::vector<CapturedScreen> screens;
    for (const auto& terminal : terminals) screens.push_back(capturedTerminal(terminal, text));
    return screens;
}

}  // namespace corvane::bench
