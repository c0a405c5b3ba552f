/*
 * Shows fixed texts in xterm and cuts the text's area out of a grab of the display, paired with
 * the lines a reader is expected to return. A table of terminals drives the work: an entry's lines
 * go to a scratch file, xterm prints that file, the grab is awaited until text stands inside the
 * window, and xterm is stopped before the next entry starts. That order matters, since the entries
 * share one scratch file and one screen position. The listings are constants, so the expected text
 * does not depend on the machine's real files or processes.
 */
#include "TerminalScreens.h"

#include "ScreenGrab.h"
#include "ScreenPalettes.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

// The hex escapes are UTF-8 bytes (E2 80 9C is an opening curly quote) and reach the file
// unchanged; xterm decodes them because of -u8 and the UTF-8 locale set in capturedTerminal.
const std::vector<std::string> kSession{
    "$ grep -rn \"TODO\" src/ | head -2",
    "src/io.c:42:  // TODO: it's \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 fix\xE2\x80\xA6",
    "src/ui.c:7:  if (a[i] < b && !(c | d)) { x = ~y; }",
    "$ echo 'C:\\tmp\\O0 l1 I1' `date +%Y`",
    "C:\\tmp\\O0 l1 I1 2026",
    "$ cat NOTES",
    "\xE2\x80\xA2 ship v1.0l \xE2\x80\x94 \"done\" \xC2\xA9 Corvane\xE2\x84\xA2",
};

// Aligned columns as the commands print them: right-aligned sizes, short day numbers and
// columns a space or two apart, which a page layout takes for separate blocks.
const std::vector<std::string> kListing{
    "$ ls -l /usr/bin | head -9",
    "total 366324",
    "-rwxr-xr-x 1 root root      14439 May 17  2024 add-apt-repository",
    "-rwxr-xr-x 1 root root      68496 Sep 20  2022 arch",
    "-rwxr-xr-x 1 root root    1265648 Apr 18  2025 bash",
    "-rwxr-xr-x 1 root root      39224 Sep 20  2022 basename",
    "lrwxrwxrwx 1 root root          6 Jan 11  2024 bunzip2 -> bzip2",
    "-rwxr-xr-x 1 root root      35400 Jan 11  2024 bzip2",
    "-rwxr-xr-x 1 root root     153312 Feb 13 09:41 chattr",
    "drwxr-xr-x 2 mara staff      4096 Oct  3 11:07 notes",
};

// The journald and dbus-daemon lines are 96 characters long, exactly the columns the ps terminals
// get, so a longer command here needs a wider terminal too.
const std::vector<std::string> kProcesses{
    "$ ps aux | head -7",
    "USER         PID %CPU %MEM    VSZ   RSS TTY      STAT START   TIME COMMAND",
    "root           1  0.0  0.1 168304 12944 ?        Ss   08:12   0:02 /sbin/init",
    "root         412  0.0  0.2  48212 17480 ?        Ss   08:12   0:00 /lib/systemd/systemd-journald",
    "message+     736  0.1  0.0   9540  5120 ?        Ss   08:12   0:07 /usr/bin/dbus-daemon --system",
    "mara        2291  3.4  2.7 964120 221704 ?       Sl   08:15   1:52 /usr/bin/python3 app.py",
    "mara        3307  0.0  0.0  10072  3456 pts/1    R+   10:41   0:00 ps aux",
};

const std::vector<std::string> kDisks{
    "$ df -h",
    "Filesystem      Size  Used Avail Use% Mounted on",
    "udev            7.8G     0  7.8G   0% /dev",
    "tmpfs           1.6G  2.1M  1.6G   1% /run",
    "/dev/nvme0n1p2  468G  187G  258G  43% /",
    "tmpfs           7.8G   84M  7.7G   2% /dev/shm",
    "/dev/nvme0n1p1  511M  5.9M  506M   2% /boot/efi",
    "/dev/sdb1       1.8T  1.2T  611G  67% /media/backup",
};

// The widest line has 75 characters and fits the 80 columns of the git terminals.
const std::vector<std::string> kHistory{
    "$ git log --format='%h %an %ad %s' --date=short -6",
    "9dc20bd Mara Quint  2026-12-18 Read terminal listings row by row",
    "4ad68b9 Oskar Lind  2026-12-17 Load the engines after the reading",
    "f20f2f1 Mara Quint  2026-12-17 Say where the page layout ends",
    "8c99ae3 Jun Park    2026-12-16 Share small captures over idle engines",
    "e4fa90b Oskar Lind  2026-12-15 Find the scene window until it shows",
    "a31dca6 Jun Park    2026-12-14 Read the fonts while the screens are grabbed",
};

// One xterm to capture. `lines` is not owned: it points at one of the constant lists above, which
// outlive the table of terminals.
struct Terminal {
    QString family;
    std::string word;
    ScreenTheme theme;
    int points;
    const std::vector<std::string>* lines;
    // Width in characters. It must be at least that of the longest line, or xterm wraps the line
    // and two rows stand against one expected line.
    int columns;
    std::string content;  // the kind of text, in the name of a screen of aligned columns
};

// Keeps a space only after a character that is not a space, which drops leading spaces and shrinks
// runs to one: "udev            7.8G     0" becomes "udev 7.8G 0". A single trailing space would
// stay, and tabs are not touched.
std::string singleSpaced(const std::string& line) {
    std::string text;
    for (const char letter : line) {
        if (letter != ' ' || (!text.empty() && text.back() != ' ')) text += letter;
    }
    return text;
}

// The geometry has one row more than the text, 72x8+0+0 for the seven session lines: the file ends
// in a newline, which moves the cursor to a further row and would otherwise scroll the first line
// away. No border and no scroll bar leave only background around the text, and -hold keeps the
// window open after cat has ended. The second "sh" becomes $0 of the script, so the path arrives
// as $1, and the quotes around it let the folder's name contain spaces.
QStringList xtermArguments(const Terminal& terminal, const std::filesystem::path& text) {
    const bool light = terminal.theme == ScreenTheme::light;
    // The cursor is hidden first, so the last line is only the text.
    return {QStringLiteral("-fa"), terminal.family, QStringLiteral("-fs"), QString::number(terminal.points),
            QStringLiteral("-geometry"),
            QStringLiteral("%1x%2+0+0").arg(terminal.columns).arg(terminal.lines->size() + 1), QStringLiteral("-bw"), QStringLiteral("0"),
            QStringLiteral("-bg"), light ? QStringLiteral("#ffffff") : QStringLiteral("#282c34"),
            QStringLiteral("-fg"), light ? QStringLiteral("#1e1e1e") : QStringLiteral("#dcdfe4"),
            QStringLiteral("+sb"), QStringLiteral("-u8"), QStringLiteral("-hold"), QStringLiteral("-e"),
            QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("printf '\\033[?25l'; cat \"$1\""),
            QStringLiteral("sh"), QString::fromStdString(text.string())};
}

// The terminal's window is what differs from the empty (black) screen; its text is what
// differs from the terminal's own background.
QRect textArea(const QImage& screen) {
    // A content area as large as the whole screen counts as no window found. The empty rectangle
    // returned then fails the isEmpty test in capturedTerminal, which keeps waiting.
    const QRect window = contentRect(screen, screen.rect(), 0);
    return window == screen.rect() ? QRect() : contentRect(screen, window, 6);
}

// Runs one xterm on `text`, which must already hold the terminal's lines, and returns the cropped
// picture with its expected lines. The process has ended, or has been killed, before this returns.
CapturedScreen capturedTerminal(const Terminal& terminal, const std::filesystem::path& text) {
    QProcess xterm;
    auto environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so the user's own locale cannot change how the
    // bytes are decoded.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xterm.setProcessEnvironment(environment);
    xterm.start(QStringLiteral("xterm"), xtermArguments(terminal, text));
    if (!xterm.waitForStarted(10000)) throw std::runtime_error("cannot start xterm: " + xterm.errorString().toStdString());
    // The window shows up before its text does. A grab is accepted only once there is a text area
    // and it differs from the window itself, so a blank terminal is not captured.
    const QImage screen = settledGrab(0, [](const QImage& image) {
        const QRect area = textArea(image);
        const QRect window = contentRect(image, image.rect(), 0);
        return !area.isEmpty() && area != window;
    });
    // Because of -hold, xterm does not leave by itself. It is asked first and killed after five
    // seconds; the last wait lets the killed process end, so its window cannot stand in the next
    // terminal's grab of the whole screen.
    xterm.terminate();
    if (!xterm.waitForFinished(5000)) xterm.kill();
    xterm.waitForFinished(5000);
    // An empty `content` marks the shell session: xterm-liberation-dark-10pt, against
    // columns-ps-noto-dark-11pt for a listing. Two entries alike in content, word, theme and
    // points would get the same name.
    const std::string kind = terminal.content.empty() ? "xterm-" : "columns-" + terminal.content + "-";
    const std::string name =
        kind + terminal.word + "-" + themeName(terminal.theme) + "-" + std::to_string(terminal.points) + "pt";
    std::vector<std::string> lines;
    // The columns' padding is white space, which the readers give as one space.
    for (const auto& line : *terminal.lines) lines.push_back(terminal.content.empty() ? line : singleSpaced(line));
    return {name, screen.copy(textArea(screen)), lines, {}};
}

}  // namespace

// Goes through the table in order, one terminal at a time, and returns the screens in that order.
// An exception from any step ends the run, and the screens already taken are lost with it.
std::vector<CapturedScreen> capturedTerminalScreens(const std::filesystem::path& scratch) {
    const auto dejaVu = QStringLiteral("DejaVu Sans Mono");
    const auto liberation = QStringLiteral("Liberation Mono");
    const auto noto = QStringLiteral("Noto Sans Mono");
    const auto hack = QStringLiteral("Hack");
    const auto light = ScreenTheme::light;
    const auto dark = ScreenTheme::dark;
    const std::vector<Terminal> terminals{
        {dejaVu, "dejavu", light, 10, &kSession, 72, ""},
        {dejaVu, "dejavu", dark, 9, &kSession, 72, ""},
        {liberation, "liberation", light, 9, &kSession, 72, ""},
        {liberation, "liberation", dark, 10, &kSession, 72, ""},
        // Each listing in each font once, light and dark and at 9 to 12 points in turn.
        {dejaVu, "dejavu", light, 10, &kListing, 72, "ls"},
        {liberation, "liberation", dark, 11, &kListing, 72, "ls"},
        {noto, "noto", light, 12, &kListing, 72, "ls"},
        {hack, "hack", dark, 9, &kListing, 72, "ls"},
        {dejaVu, "dejavu", dark, 9, &kProcesses, 96, "ps"},
        {liberation, "liberation", light, 10, &kProcesses, 96, "ps"},
        {noto, "noto", dark, 11, &kProcesses, 96, "ps"},
        {hack, "hack", light, 12, &kProcesses, 96, "ps"},
        {dejaVu, "dejavu", light, 11, &kDisks, 60, "df"},
        {liberation, "liberation", dark, 12, &kDisks, 60, "df"},
        {noto, "noto", light, 9, &kDisks, 60, "df"},
        {hack, "hack", dark, 10, &kDisks, 60, "df"},
        {dejaVu, "dejavu", dark, 12, &kHistory, 80, "git"},
        {liberation, "liberation", light, 9, &kHistory, 80, "git"},
        {noto, "noto", dark, 10, &kHistory, 80, "git"},
        {hack, "hack", light, 11, &kHistory, 80, "git"},
    };
    std::vector<CapturedScreen> screens;
    for (const auto& terminal : terminals) {
        // Each entry overwrites the same file. This works because capturedTerminal returns only
        // after its xterm is done with it.
        const auto text = scratch / "session.txt";
        {
            // The inner block closes the stream, and so flushes it, before xterm's cat opens the
            // file.
            std::ofstream stream(text, std::ios::binary | std::ios::trunc);
            for (const auto& line : *terminal.lines) stream << line << '\n';
            if (!stream) throw std::runtime_error("cannot write " + text.string());
        }
        screens.push_back(capturedTerminal(terminal, text));
    }
    return screens;
}

}  // namespace corvane::bench
