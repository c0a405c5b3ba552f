// The real Corvane, driven as a person would: shortcuts and clicks through xdotool, the
// result read from the clipboard with xclip. Each test has an X server, a tray, settings
// and runtime folders of its own.
#include "tests/Corvane/app/CorvaneSession.h"
#include "tests/Corvane/app/SceneContent.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace corvane::test {
namespace {

using Settings = std::map<std::string, std::string>;

const QSize kStandardHUD{250, 180};

// Corvane's standard HUDs on screen: of the standard size, or wider where the font needs it.
std::vector<QString> standardHUDs(const CorvaneSession& session) {
    std::vector<QString> huds;
    for (const auto& window : session.viewableWindows()) {
        const auto area = session.geometry(window);
        if (area && area->height() == kStandardHUD.height() && area->width() >= kStandardHUD.width()) {
            huds.push_back(window);
        }
    }
    return huds;
}

QStringList nonEmptyLines(const QString& text) {
    QStringList lines;
    for (const auto& line : text.split('\n')) {
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    }
    return lines;
}

// Lines compared as one text, so that a failure prints them readably.
std::string linesOf(const QString& text) { return nonEmptyLines(text).join('\n').toStdString(); }
std::string linesOf(const QStringList& lines) { return lines.join('\n').toStdString(); }

QStringList bothParagraphs() { return sceneParagraphOne() + sceneParagraphTwo(); }

// The text of a screenshot, as Tesseract's command line reads it. On one thread: its OpenMP
// threads spin while they wait, and with every core busy (the tests run side by side) a reading
// of a small picture took past a minute.
QString readPicture(const CorvaneSession& session, const std::filesystem::path& picture) {
    auto environment = session.environment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    const auto read = runToEnd("tesseract", {QString::fromStdString(picture.string()), "-", "--psm", "6"},
                               environment, 60s);
    return QString::fromStdString(read.standardOutput);
}

// Whether a picture shows drawn text rather than one flat colour: anti-aliased glyphs leave
// many shades.
bool looksDrawn(const std::filesystem::path& picture) {
    const QImage image(QString::fromStdString(picture.string()));
    std::set<QRgb> shades;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) shades.insert(image.pixel(x, y));
    }
    return shades.size() > 8;
}

// Waits for a standard HUD of Corvane and returns what it says.
std::optional<QString> waitForHUD(const CorvaneSession& session) {
    std::vector<QString> huds;
    const auto shown = [&] { return !(huds = standardHUDs(session)).empty(); };
    if (!pollUntil(shown, 30s, kLookPause)) return std::nullopt;
    const auto area = session.geometry(huds.front());
    if (!area) return std::nullopt;
    // A HUD is mapped a moment before it is drawn, a long moment on a busy machine: it is
    // read once a look finds it drawn, and looks are cheap where a reading is not.
    QString text;
    pollUntil(
        [&] {
            const auto picture = session.screenshot(*area, "hud");
            if (!looksDrawn(picture)) return false;
            text = readPicture(session, picture);
            return !text.trimmed().isEmpty();
        },
        20s, kLookPause);
    return text;
}

// Clicks the tray icon with `button` until Corvane, once started, answers with `answered`.
bool clickTrayIconUntil(CorvaneSession& session, int button, const std::function<bool()>& answered) {
    const auto icon = session.waitForTrayIcon();
    if (!icon) return false;
    const QPoint centre = icon->center();
    return pollUntil(
        [&] {
            session.xdotool().run({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click",
                                   QString::number(button)});
            return pollUntil(answered, 3s, kLookPause);
        },
        90s, kLookPause);
}

// Corvane's menu while it is open: a window of its own below the tray.
std::optional<QRect> shownMenu(const CorvaneSession& session) {
    for (const auto& window : session.viewableWindows()) {
        const auto area = session.geometry(window);
        if (area && area->height() > 150 && area->top() >= 20) return area;
    }
    return std::nullopt;
}

// Corvane's menu, once open.
std::optional<QRect> openMenu(CorvaneSession& session) {
    std::optional<QRect> menu;
    const bool opened = clickTrayIconUntil(session, 1, [&] { return (menu = shownMenu(session)).has_value(); });
    return opened ? menu : std::nullopt;
}

// Picks the menu's `index`-th item (from 1) with the keyboard, as the menu has the focus.
void chooseMenuItem(CorvaneSession& session, int index) {
    QStringList keys{"key", "--delay", "100"};
    for (int step = 0; step < index; ++step) keys << "Down";
    keys << "Return";
    session.xdotool().run(keys);
}

// Picks the menu's `index`-th item from the bottom (from 1) with the keyboard.
void chooseMenuItemFromTheBottom(CorvaneSession& session, int index) {
    QStringList keys{"key", "--delay", "100"};
    for (int step = 0; step < index; ++step) keys << "Up";
    keys << "Return";
    session.xdotool().run(keys);
}

// The menu as drawn, once two pictures in a row are the same.
QImage settledPicture(const CorvaneSession& session, const QRect& area, const std::string& name) {
    QImage previous;
    QImage now;
    pollUntil(
        [&] {
            previous = std::exchange(now, QImage(QString::fromStdString(session.screenshot(area, name).string())));
            return !now.isNull() && now == previous;
        },
        20s, kLookPause);
    return now;
}

std::filesystem::path writeTextPicture(const std::filesystem::path& file, const QString& text) {
    QImage image(700, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    image.save(QString::fromStdString(file.string()), "PNG");
    return file;
}

TEST(CorvaneEndToEnd, CaptureShortcutAndDragCopyTheTextWithItsLineBreaks) {
    CorvaneSession session;
    session.showScene("text");
    session.setClipboard("before");
    ASSERT_TRUE(session.startSelection());
    ASSERT_TRUE(session.drag(kBothParagraphsArea));
    const auto text = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(text);
    EXPECT_EQ(linesOf(*text), linesOf(bothParagraphs()));
}

TEST(CorvaneEndToEnd, EscapeDuringTheSelectionCancelsAndLeavesTheClipboard) {
    CorvaneSession session;
    session.showScene("text");
    session.setClipboard("kept");
    ASSERT_TRUE(session.startSelection());
    session.xdotool().run({"key", "Escape"});
    ASSERT_TRUE(session.waitForSelectionEnd());
    const auto hud = waitForHUD(session);
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->contains("Canceled")) << hud->toStdString();
    EXPECT_EQ(session.clipboard(), QStringLiteral("kept"));
}

TEST(CorvaneEndToEnd, RightClickOnTheTrayIconCapturesAndLeftClickOpensTheMenu) {
    CorvaneSession session;
    session.showScene("text");
    session.setClipboard("before");
    ASSERT_TRUE(clickTrayIconUntil(session, 3, [&] { return session.isSelecting(); }));
    ASSERT_TRUE(session.drag(kParagraphTwoArea));
    auto text = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(text);
    EXPECT_EQ(linesOf(*text), linesOf(sceneParagraphTwo()));

    session.waitForSceneRedrawn();
    session.setClipboard("again");
    const auto menu = openMenu(session);
    ASSERT_TRUE(menu);
    session.screenshot(menu->united(QRect(menu->x(), 0, menu->width(), 40)), "tray-menu");
    chooseMenuItem(session, 1);
    ASSERT_TRUE(pollUntil([&] { return session.isSelecting(); }, 30s, kLookPause));
    ASSERT_TRUE(session.drag(kParagraphOneArea));
    text = session.waitForClipboardChange(QStringLiteral("again"));
    ASSERT_TRUE(text);
    EXPECT_EQ(linesOf(*text), linesOf(sceneParagraphOne()));
}

TEST(CorvaneEndToEnd, RepeatingTheLastAreaReadsItAgainWithoutADrag) {
    CorvaneSession session(Settings{{"KeyboardShortcuts_capturePreviousAreaTextSnortcut", "Ctrl+Shift+3"}});
    session.showScene("text");
    session.setClipboard("before");
    ASSERT_TRUE(session.startSelection());
    ASSERT_TRUE(session.drag(kParagraphOneArea));
    const auto first = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(first);
    ASSERT_EQ(linesOf(*first), linesOf(sceneParagraphOne()));

    session.waitForSceneRedrawn();
    session.setClipboard("between");
    std::optional<QString> second;
    // Pressed again while the first capture may still be finishing.
    pollUntil(
        [&] {
            session.xdotool().run({"key", "--clearmodifiers", "ctrl+shift+3"});
            second = session.waitForClipboardChange(QStringLiteral("between"), 5s);
            return second != QStringLiteral("between");
        },
        90s, kLookPause);
    EXPECT_FALSE(session.isSelecting());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->toStdString(), first->toStdString());
}

QProcessEnvironment withoutDisplay(QProcessEnvironment environment) {
    environment.remove("DISPLAY");
    return environment;
}

// Runs the program in a working folder that is deleted before it starts, as a shell left
// in a removed folder would.
Finished launchFromADeletedFolder(const std::filesystem::path& folder, const QStringList& arguments,
                                  const QProcessEnvironment& environment) {
    std::filesystem::create_directory(folder);
    return runToEnd("sh",
                    QStringList{"-c", "cd \"$0\" && rmdir \"$0\" && exec \"$@\"", QString::fromStdString(folder.string()),
                                CORVANE_PROGRAM} +
                        arguments,
                    environment, 60s);
}

// Handing a file over needs no display: the launch hands it over before it starts Qt. A
// relative path is made absolute where the launch runs; from a folder that no longer exists
// it is refused there, never read in the running instance's folder instead.
TEST(CorvaneEndToEnd, AFileOpenedWithCorvaneIsReadByTheRunningInstanceEvenWithoutADisplay) {
    CorvaneSession session;
    ASSERT_TRUE(session.waitForTrayIcon());
    session.setClipboard("before");
    // The instance runs in the test's working folder: a file of that name there is not the one meant.
    const auto name = "relative-" + std::to_string(::getpid()) + ".png";
    const auto elsewhere = writeTextPicture(std::filesystem::current_path() / name, sceneParagraphOne().front());
    const auto relative = launchFromADeletedFolder(session.folder() / "deleted", {QString::fromStdString(name)},
                                                   withoutDisplay(session.environment()));
    std::filesystem::remove(elsewhere);
    EXPECT_EQ(relative.exitCode, 1);
    EXPECT_THAT(relative.standardError, ::testing::HasSubstr(name + " was not opened"));
    EXPECT_THAT(relative.standardError, ::testing::HasSubstr("current folder cannot be found"));

    const auto picture = writeTextPicture(session.folder() / "handed.png", sceneParagraphTwo().front());
    // Launches wait in the channel's queue until the running instance has started.
    const auto launch = runToEnd(CORVANE_PROGRAM, {QString::fromStdString(picture.string())},
                                 withoutDisplay(session.environment()), 60s);
    EXPECT_EQ(launch.exitCode, 0) << launch.standardError;
    const auto text = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(text);
    EXPECT_EQ(linesOf(*text), linesOf(sceneParagraphTwo()));
    EXPECT_TRUE(session.isRunning());
}

// A file that is not there, or is there but no image, is not read, and the launch says
// which of the two it was.
TEST(CorvaneEndToEnd, ALaunchWithAMissingFileOrOneThatIsNoImageSaysWhichAndFails) {
    CorvaneSession session;
    ASSERT_TRUE(session.waitForTrayIcon());
    const auto missing = session.folder() / "gone.png";
    const auto missingLaunch = runToEnd(CORVANE_PROGRAM, {QString::fromStdString(missing.string())},
                                        withoutDisplay(session.environment()), 60s);
    EXPECT_EQ(missingLaunch.exitCode, 1);
    EXPECT_EQ(missingLaunch.standardError, "corvane: " + missing.string() + " was not opened: it does not exist\n");
    const auto notes = session.folder() / "notes.png";
    writeFile(notes, "plain text");
    const auto notesLaunch = runToEnd(CORVANE_PROGRAM, {QString::fromStdString(notes.string())},
                                      withoutDisplay(session.environment()), 60s);
    EXPECT_EQ(notesLaunch.exitCode, 1);
    EXPECT_EQ(notesLaunch.standardError,
              "corvane: " + notes.string() + " was not opened: it is not a PNG, JPEG or PDF file Corvane can read\n");
    EXPECT_TRUE(session.isRunning());
}

// With no Corvane running, a launch whose file is missing or no image says so as a hand-over
// would, and starts no instance; a launch with an image becomes the instance and reads it.
TEST(CorvaneEndToEnd, WithNoInstanceALaunchOfAMissingFileOrOneThatIsNoImageSaysWhichAndStartsNone) {
    CorvaneSession session;
    ASSERT_TRUE(session.waitForTrayIcon());
    // The same display, but a runtime folder where no instance holds the channel.
    const auto runtime = session.folder() / "alone";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    auto environment = session.environment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    const auto channel = runtime / "app.corvane.Corvane";
    const auto missing = session.folder() / "gone.png";
    const auto notes = session.folder() / "notes.png";
    writeFile(notes, "plain text");
    for (const auto& [file, why] : {std::pair{missing, std::string("it does not exist")},
                                    std::pair{notes, std::string("it is not a PNG, JPEG or PDF file Corvane can read")}}) {
        SCOPED_TRACE(file.string());
        // Bounded well below what starting an instance would take to be stopped: one that
        // started runs on, and is killed at the bound.
        const auto launch = runToEnd(CORVANE_PROGRAM, {QString::fromStdString(file.string())}, environment, 20s);
        EXPECT_EQ(launch.exitCode, 1);
        EXPECT_EQ(launch.standardError, "corvane: " + file.string() + " was not opened: " + why + "\n");
        EXPECT_FALSE(std::filesystem::exists(channel / "channel.socket"));
    }
    session.setClipboard("before");
    const auto picture = writeTextPicture(session.folder() / "first.png", sceneParagraphTwo().front());
    const ChildProcess first(CORVANE_PROGRAM, {QString::fromStdString(picture.string())}, environment);
    const auto text = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(text);
    EXPECT_EQ(linesOf(*text), linesOf(sceneParagraphTwo()));
    EXPECT_TRUE(first.isRunning());
    EXPECT_TRUE(std::filesystem::exists(channel / "channel.socket"));
}

// No instance to hand over to and no display to start on: a message and a failure, no crash.
TEST(CorvaneEndToEnd, WithoutADisplayAndNoRunningInstanceALaunchFailsWithAMessage) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    auto environment = withoutDisplay(QProcessEnvironment::systemEnvironment());
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((folder / "runtime").string()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    const auto launch = runToEnd(CORVANE_PROGRAM, {}, environment, 60s);
    EXPECT_EQ(launch.exitCode, 1) << launch.standardError;
    EXPECT_THAT(launch.standardError, ::testing::HasSubstr("DISPLAY"));
}

// A file handed over while a capture runs is not read: the running instance says so in a
// HUD, and the launch fails with a message.
TEST(CorvaneEndToEnd, AFileHandedOverDuringACaptureIsRefusedAndTheLaunchSaysSo) {
    CorvaneSession session;
    session.showScene("text");
    ASSERT_TRUE(session.startSelection());
    const auto picture = writeTextPicture(session.folder() / "handed.png", sceneParagraphTwo().front());
    const auto launch = runToEnd(CORVANE_PROGRAM, {QString::fromStdString(picture.string())}, session.environment(), 60s);
    EXPECT_EQ(launch.exitCode, 1);
    EXPECT_THAT(launch.standardError, ::testing::HasSubstr("busy"));
    EXPECT_TRUE(pollUntil([&] { return !standardHUDs(session).empty(); }, 30s, kLookPause))
        << "the busy HUD";
    session.xdotool().run({"key", "Escape"});
    EXPECT_TRUE(session.waitForSelectionEnd());
}

// A stopped instance is still the running one: a launch neither takes its place nor waits
// forever, and once the instance goes on it takes launches as before.
TEST(CorvaneEndToEnd, ALaunchWhileTheInstanceIsStoppedFailsAndLeavesItInPlace) {
    CorvaneSession session;
    ASSERT_TRUE(session.waitForTrayIcon());
    ASSERT_EQ(runToEnd(CORVANE_PROGRAM, {}, session.environment(), 60s).exitCode, 0);
    ::kill(static_cast<pid_t>(session.pid()), SIGSTOP);
    const auto launch = runToEnd(CORVANE_PROGRAM, {}, session.environment(), 60s);
    ::kill(static_cast<pid_t>(session.pid()), SIGCONT);
    EXPECT_EQ(launch.exitCode, 1);
    EXPECT_THAT(launch.standardError, ::testing::HasSubstr("did not answer"));
    EXPECT_TRUE(std::filesystem::exists(session.socketPath()));
    const auto later = runToEnd(CORVANE_PROGRAM, {}, session.environment(), 60s);
    EXPECT_EQ(later.exitCode, 0) << later.standardError;
    EXPECT_TRUE(session.isRunning());
}

TEST(CorvaneEndToEnd, WithoutATrayCorvaneSaysSoAndRunsOnItsShortcuts) {
    CorvaneSession session(Settings{}, {}, CorvaneSession::Tray::absent);
    const auto hud = waitForHUD(session);
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->contains("tray")) << hud->toStdString();
    session.showScene("text");
    session.setClipboard("before");
    ASSERT_TRUE(session.startSelection());
    ASSERT_TRUE(session.drag(kParagraphTwoArea));
    const auto text = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(text);
    EXPECT_EQ(linesOf(*text), linesOf(sceneParagraphTwo()));
}

// What a crash leaves: the socket file, with nobody listening on it.
void leaveStaleSocket(const CorvaneSession& session) {
    std::filesystem::create_directory(session.socketPath().parent_path());
    std::filesystem::permissions(session.socketPath().parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(descriptor, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = session.socketPath().string();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
    ASSERT_TRUE(std::filesystem::exists(session.socketPath()));
}

TEST(CorvaneEndToEnd, ASocketLeftByACrashIsTakenOverAndASecondLaunchEndsAtOnce) {
    CorvaneSession session(Settings{}, leaveStaleSocket);
    ASSERT_TRUE(session.waitForTrayIcon());
    EXPECT_EQ(fileMode(session.socketPath()), 0600U);
    const auto second = runToEnd(CORVANE_PROGRAM, {}, session.environment(), 30s);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(session.isRunning());
}

// Two captures of the additive clipboard, the second of paragraph two; returns the text.
std::optional<QString> captureBothAdditively(CorvaneSession& session) {
    session.showScene("text");
    session.setClipboard("before");
    if (!session.startSelection() || !session.drag(kParagraphOneArea)) return std::nullopt;
    const auto first = session.waitForClipboardChange(QStringLiteral("before"));
    if (!first) return std::nullopt;
    session.waitForSceneRedrawn();
    if (!session.startSelection() || !session.drag(kParagraphTwoArea)) return std::nullopt;
    return session.waitForClipboardChange(first);
}

const Settings kAdditive{{"keepHistoryKey", "true"}, {"IsAdditativeClipboardClearHistoryEnabled", "true"}};

TEST(CorvaneEndToEnd, TheAdditiveClipboardJoinsCapturesWithABlankLine) {
    CorvaneSession session(kAdditive);
    const auto both = captureBothAdditively(session);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->toStdString(),
              (sceneParagraphOne().join('\n') + "\n\n" + sceneParagraphTwo().join('\n')).toStdString());
}

// The captures start from Ctrl+Shift+2, whose releases reach us only through our own grab:
// had they been missed, the Ctrl+V would count as Ctrl+Shift+V and the additive text stay.
TEST(CorvaneEndToEnd, PastingElsewhereEndsTheAdditiveText) {
    CorvaneSession session(kAdditive);
    const auto both = captureBothAdditively(session);
    ASSERT_TRUE(both);
    // A single xdotool search came back empty once under load, right after the captures'
    // overlays and HUDs had come and gone; looking again finds the scene.
    std::vector<QString> scene;
    ASSERT_TRUE(pollUntil([&] { return !(scene = session.xdotool().viewableWindows("^corvane-e2e-scene$")).empty(); },
                          30s, kLookPause));
    ASSERT_TRUE(session.xdotool().run({"windowfocus", "--sync", scene.front(), "key", "ctrl+v"}));
    // The next capture stands alone.
    session.waitForSceneRedrawn();
    ASSERT_TRUE(session.startSelection());
    ASSERT_TRUE(session.drag(kParagraphTwoArea));
    const auto alone = session.waitForClipboardChange(both);
    ASSERT_TRUE(alone);
    EXPECT_EQ(linesOf(*alone), linesOf(sceneParagraphTwo()));
}

TEST(CorvaneEndToEnd, CtrlLDuringTheSelectionTogglesTheLineBreaksOfThisCapture) {
    CorvaneSession session;
    session.showScene("text");
    session.setClipboard("before");
    ASSERT_TRUE(session.startSelection());
    session.xdotool().run({"key", "ctrl+l"});
    const auto hud = waitForHUD(session);
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->contains("OFF")) << hud->toStdString();
    ASSERT_TRUE(session.drag(kBothParagraphsArea));
    const auto text = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(text);
    // Without line breaks each paragraph is one line; the paragraphs stay apart.
    EXPECT_EQ(linesOf(*text), linesOf({sceneParagraphOne().join(' '), sceneParagraphTwo().join(' ')}));
}

TEST(CorvaneEndToEnd, TheBarcodeItemCopiesTheQRCodesPayload) {
    CorvaneSession session;
    session.showScene("code");
    session.setClipboard("before");
    ASSERT_TRUE(openMenu(session));
    chooseMenuItem(session, 2);
    ASSERT_TRUE(pollUntil([&] { return session.isSelecting(); }, 30s, kLookPause));
    ASSERT_TRUE(session.drag(kCodeArea));
    const auto payload = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->toStdString(), kCodePayload.toStdString());
}

struct MenuKeyCase {
    std::string name;
    Settings settings;
    QString keys;
    bool startsCapture;
};

void PrintTo(const MenuKeyCase& key, std::ostream* out) { *out << key.name; }

class KeyInTheOpenMenu : public ::testing::TestWithParam<MenuKeyCase> {};

// While the menu is open the global shortcuts are off, and the items answer to their keys:
// the menu closes and the item acts, as when it is chosen.
TEST_P(KeyInTheOpenMenu, ClosesTheMenuAndActsAsItsItem) {
    CorvaneSession session(GetParam().settings);
    ASSERT_TRUE(openMenu(session));
    session.xdotool().run({"key", GetParam().keys});
    EXPECT_TRUE(pollUntil([&] { return !shownMenu(session); }, 30s, kLookPause));
    if (GetParam().startsCapture) {
        ASSERT_TRUE(pollUntil([&] { return session.isSelecting(); }, 30s, kLookPause));
        session.xdotool().run({"key", "Escape"});
        EXPECT_TRUE(session.waitForSelectionEnd());
    } else {
        EXPECT_FALSE(session.isSelecting());
    }
    EXPECT_TRUE(session.isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Items, KeyInTheOpenMenu,
    ::testing::Values(MenuKeyCase{"CaptureText", {}, "ctrl+shift+2", true},
                      MenuKeyCase{"StopSpeaking", {{"KeyboardShortcuts_stopSpeakingShortcut", "Ctrl+Shift+5"}},
                                  "ctrl+shift+5", false}),
    [](const ::testing::TestParamInfo<MenuKeyCase>& key) { return key.param.name; });

// The bar-code item's keys start the bar-code capture, not the text capture: the QR code's
// payload reaches the clipboard.
TEST(CorvaneEndToEnd, TheBarcodeItemsKeysInTheOpenMenuReadTheQRCode) {
    CorvaneSession session(Settings{{"KeyboardShortcuts_barcodeShortcut", "Ctrl+Shift+4"}});
    session.showScene("code");
    session.setClipboard("before");
    ASSERT_TRUE(openMenu(session));
    session.xdotool().run({"key", "ctrl+shift+4"});
    ASSERT_TRUE(pollUntil([&] { return session.isSelecting(); }, 30s, kLookPause));
    ASSERT_TRUE(session.drag(kCodeArea));
    const auto payload = session.waitForClipboardChange(QStringLiteral("before"));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->toStdString(), kCodePayload.toStdString());
}

// A removed shortcut is nobody's key: pressed in the open menu, it leaves the menu open.
TEST(CorvaneEndToEnd, WithTheCaptureShortcutRemovedItsKeysDoNothingInTheOpenMenu) {
    CorvaneSession session(Settings{{"KeyboardShortcuts_keyboardShortcut", ""}});
    ASSERT_TRUE(openMenu(session));
    session.xdotool().run({"key", "ctrl+shift+2"});
    EXPECT_FALSE(pollUntil([&] { return session.isSelecting() || !shownMenu(session); }, 3s, kLookPause));
    session.xdotool().run({"key", "Escape"});
}

std::vector<QString> waitForWindows(const CorvaneSession& session, const QString& namePattern) {
    std::vector<QString> windows;
    pollUntil(
        [&] {
            windows = session.xdotool().viewableWindows(namePattern);
            return !windows.empty();
        },
        60s, kLookPause);
    return windows;
}

// A window of ours beside the tray icon, below the panel: the popover.
std::optional<QRect> popoverBeside(const CorvaneSession& session, const QRect& icon) {
    for (const auto& window : session.viewableWindows()) {
        const auto area = session.geometry(window);
        if (area && area->width() > 100 && area->top() >= icon.bottom() - 2 && area->top() < icon.bottom() + 80 &&
            std::abs(area->center().x() - icon.center().x()) < 400) {
            return area;
        }
    }
    return std::nullopt;
}

TEST(CorvaneEndToEnd, TheFirstLaunchWelcomesAndThenPointsAtTheTrayIcon) {
    CorvaneSession session(Settings{{"isFirstTimeLaunch", "true"}});
    const auto icon = session.waitForTrayIcon();
    ASSERT_TRUE(icon);
    const auto welcome = waitForWindows(session, QStringLiteral("^Welcome to Corvane$"));
    ASSERT_EQ(welcome.size(), 1U);
    const auto area = session.geometry(welcome.front());
    ASSERT_TRUE(area);
    session.screenshot(*area, "welcome-window");
    EXPECT_FALSE(popoverBeside(session, *icon));
    // "Got it" spans the foot of the window.
    session.xdotool().run({"mousemove", QString::number(area->center().x()), QString::number(area->bottom() - 42),
                           "click", "1"});
    ASSERT_TRUE(
        pollUntil([&] { return session.xdotool().viewableWindows("^Welcome to Corvane$").empty(); }, 30s, kLookPause));
    std::optional<QRect> popover;
    ASSERT_TRUE(pollUntil([&] { return (popover = popoverBeside(session, *icon)).has_value(); }, 30s, kLookPause));
    session.screenshot(popover->united(*icon), "welcome-popover");
    // Opening the menu puts the popover away.
    ASSERT_TRUE(openMenu(session));
    EXPECT_TRUE(pollUntil(
        [&] {
            const auto windows = session.viewableWindows();
            return std::none_of(windows.begin(), windows.end(),
                                [&](const QString& window) { return session.geometry(window) == popover; });
        },
        30s, kLookPause));
}

class WelcomeWindowKey : public ::testing::TestWithParam<const char*> {};

// The keys a person presses to answer a window with one button.
TEST_P(WelcomeWindowKey, ClosesTheWindowAndThePopoverFollows) {
    CorvaneSession session(Settings{{"isFirstTimeLaunch", "true"}});
    const auto icon = session.waitForTrayIcon();
    ASSERT_TRUE(icon);
    const auto welcome = waitForWindows(session, QStringLiteral("^Welcome to Corvane$"));
    ASSERT_EQ(welcome.size(), 1U);
    session.xdotool().run({"windowfocus", "--sync", welcome.front()});
    session.xdotool().run({"key", "--clearmodifiers", QString::fromLatin1(GetParam())});
    ASSERT_TRUE(
        pollUntil([&] { return session.xdotool().viewableWindows("^Welcome to Corvane$").empty(); }, 30s, kLookPause));
    EXPECT_TRUE(pollUntil([&] { return popoverBeside(session, *icon).has_value(); }, 30s, kLookPause));
}

INSTANTIATE_TEST_SUITE_P(Keys, WelcomeWindowKey, ::testing::Values("Return", "Escape"),
                         [](const ::testing::TestParamInfo<const char*>& key) { return std::string(key.param); });

TEST(CorvaneEndToEnd, PreferencesOpenFromTheMenuInOneWindow) {
    CorvaneSession session;
    for (int request = 0; request < 2; ++request) {
        ASSERT_TRUE(openMenu(session));
        // Preferences is the item above Quit.
        session.xdotool().run({"key", "--delay", "100", "Up", "Up", "Return"});
        const auto preferences = waitForWindows(session, QStringLiteral("^General"));
        ASSERT_EQ(preferences.size(), 1U);
        if (request == 0) {
            const auto area = session.geometry(preferences.front());
            ASSERT_TRUE(area);
            session.screenshot(*area, "preferences-general");
        }
    }
}

// The autostart entry is written and removed by the item, and the menu shows the item
// ticked exactly while the entry is there: the menu drawn with it on differs from the menu
// drawn before, and turning it off draws the first menu again.
TEST(CorvaneEndToEnd, TheStartAtLoginItemAddsTheAutostartEntryAndShowsItTicked) {
    CorvaneSession session;
    const auto entry = session.folder() / "config" / "autostart" / "corvane.desktop";
    // Start at Login is the third item from the bottom, above Preferences and Quit.
    constexpr int kStartAtLogin = 3;
    auto menu = openMenu(session);
    ASSERT_TRUE(menu);
    const QImage off = settledPicture(session, *menu, "menu-start-at-login-off");
    chooseMenuItemFromTheBottom(session, kStartAtLogin);
    ASSERT_TRUE(pollUntil([&] { return std::filesystem::exists(entry); }, 30s, kLookPause));
    EXPECT_NE(readFile(entry).find("Exec="), std::string::npos) << readFile(entry);

    menu = openMenu(session);
    ASSERT_TRUE(menu);
    EXPECT_NE(settledPicture(session, *menu, "menu-start-at-login-on"), off);
    chooseMenuItemFromTheBottom(session, kStartAtLogin);
    ASSERT_TRUE(pollUntil([&] { return !std::filesystem::exists(entry); }, 30s, kLookPause));

    menu = openMenu(session);
    ASSERT_TRUE(menu);
    EXPECT_EQ(settledPicture(session, *menu, "menu-start-at-login-off-again"), off);
    session.xdotool().run({"key", "Escape"});
}

// The window manager gives the focus to the window clicked, as on a desktop; the other
// window is an xterm, which the window manager handles like any application's window.
TEST(CorvaneEndToEnd, TheChangeShortcutWindowClosesWhenAnotherWindowBecomesActive) {
    CorvaneSession session;
    session.startWindowManager();
    ChildProcess other("xterm", {"-geometry", "40x10+100+100", "-title", "another-window"}, session.environment());
    std::vector<QString> otherWindow;
    ASSERT_TRUE(
        pollUntil([&] { return !(otherWindow = session.xdotool().viewableWindows("^another-window$")).empty(); }, 30s,
                  kLookPause));
    const auto otherArea = session.geometry(otherWindow.front());
    ASSERT_TRUE(otherArea);

    ASSERT_TRUE(openMenu(session));
    // Change Shortcut… is the fifth item from the bottom.
    chooseMenuItemFromTheBottom(session, 5);
    ASSERT_TRUE(session.xdotool().waitForFocusedWindows(QStringLiteral("^Change Shortcut$"), 1));
    const auto window = session.xdotool().viewableWindows(QStringLiteral("^Change Shortcut$"));
    ASSERT_EQ(window.size(), 1U);
    const auto windowArea = session.geometry(window.front());
    ASSERT_TRUE(windowArea);
    session.screenshot(windowArea->united(*otherArea), "change-shortcut-window");

    const QPoint elsewhere = otherArea->center();
    ASSERT_FALSE(windowArea->contains(elsewhere));
    session.xdotool().run({"mousemove", QString::number(elsewhere.x()), QString::number(elsewhere.y()), "click", "1"});
    EXPECT_TRUE(
        pollUntil([&] { return session.xdotool().viewableWindows(QStringLiteral("^Change Shortcut$")).empty(); }, 30s,
                  kLookPause));
    EXPECT_TRUE(session.isRunning());
}

// The title a window shows: its _NET_WM_NAME, as window managers read it (Qt also writes a
// WM_NAME, without what it may append).
std::optional<QString> shownTitle(const CorvaneSession& session, const QString& window) {
    const auto read = runToEnd("xprop", {"-id", window, "-notype", "_NET_WM_NAME"}, session.environment(), 20s);
    const QString line = QString::fromStdString(read.standardOutput).trimmed();
    const auto open = line.indexOf('"');
    if (read.exitCode != 0 || open < 0 || !line.endsWith('"') || line.size() - open < 2) return std::nullopt;
    return line.mid(open + 1, line.size() - open - 2);
}

struct MenuWindowCase {
    std::string name;
    int itemFromTheBottom;
    QString title;
};

void PrintTo(const MenuWindowCase& window, std::ostream* out) { *out << window.name; }

class MenuWindow : public ::testing::TestWithParam<MenuWindowCase> {};

TEST_P(MenuWindow, IsTitledExactlyAsTheProgramNamesIt) {
    CorvaneSession session;
    ASSERT_TRUE(openMenu(session));
    chooseMenuItemFromTheBottom(session, GetParam().itemFromTheBottom);
    QStringList seen;
    const bool titled = pollUntil(
        [&] {
            seen.clear();
            for (const auto& window : session.viewableWindows()) {
                if (const auto title = shownTitle(session, window)) seen << *title;
            }
            return seen.contains(GetParam().title);
        },
        30s, kLookPause);
    EXPECT_TRUE(titled) << "titles: " << seen.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuWindow,
                         ::testing::Values(MenuWindowCase{"ChangeShortcut", 5, QStringLiteral("Change Shortcut")},
                                           MenuWindowCase{"Preferences", 2, QStringLiteral("General")}),
                         [](const ::testing::TestParamInfo<MenuWindowCase>& window) { return window.param.name; });

// Opened from the menu, the welcome window comes to the front but leaves the keyboard with
// the window that had it; openbox gives a new window the focus unless told not to.
TEST(CorvaneEndToEnd, TheWelcomeWindowFromTheMenuLeavesTheFocusWhereItWas) {
    CorvaneSession session;
    session.startWindowManager();
    ChildProcess other("xterm", {"-geometry", "40x10+100+100", "-title", "another-window"}, session.environment());
    ASSERT_TRUE(session.xdotool().waitForFocusedWindows(QStringLiteral("^another-window$"), 1));

    ASSERT_TRUE(openMenu(session));
    // Welcome to Corvane is the fourth item from the bottom.
    chooseMenuItemFromTheBottom(session, 4);
    const auto welcome = waitForWindows(session, QStringLiteral("^Welcome to Corvane$"));
    ASSERT_EQ(welcome.size(), 1U);
    const auto area = session.geometry(welcome.front());
    ASSERT_TRUE(area);
    session.screenshot(area->united(QRect(100, 100, 300, 200)), "welcome-from-the-menu");
    EXPECT_FALSE(pollUntil([&] { return !session.xdotool().showsFocusedWindows("^another-window$", 1); }, 3s,
                           kLookPause));
}

}  // namespace
}  // namespace corvane::test
