// corvane-bench-screens --make FOLDER: makes the recognition benchmark's corpus of real
// application screens. It starts its own Xvfb and, on it, one process of itself per Qt scale
// factor (QT_SCALE_FACTOR is read once, when the application starts), each showing and
// capturing its windows; the one at scale 1 also shows the desktop fonts, codes, web pages
// and xterm and renders the PDF pages. One more, whose fontconfig asks for subpixel
// anti-aliasing (read once too), shows text with coloured fringes.
#include "CodeLabelScreens.h"
#include "CodePageScreens.h"
#include "CutLineScreens.h"
#include "DesktopFontScreens.h"
#include "EastAsianScreens.h"
#include "PdfScreens.h"
#include "QtWidgetScreens.h"
#include "ScreenCorpusWriter.h"
#include "SubpixelScreens.h"
#include "TerminalScreens.h"
#include "UiFormScreens.h"
#include "VirtualDisplay.h"
#include "WebHeroScreens.h"
#include "WebPageScreens.h"
#include "WebPostScreens.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace corvane::bench;

const char* const kUsage =
    "usage: corvane-bench-screens --make FOLDER [east-asian|code-pages|large-text]\n"
    "  Shows text in Qt widgets (Fusion, light and dark, scale 1, 1.25 and 1.5), small UI\n"
    "  forms, desktop fonts, codes, web pages (whole and cut by the area's edge), subpixel-\n"
    "  rendered text, xterm (a session and aligned columns) and PDF pages on\n"
    "  an Xvfb of its own and writes each capture as\n"
    "  FOLDER/NAME.png with the text it shows in NAME.txt (NAME.joined.txt: its running text).\n"
    "  With east-asian, only the Chinese, Japanese and Korean windows; with code-pages, only the\n"
    "  pages of code, the forum posts and the web pages in dark colours; with large-text, only the\n"
    "  web pages with large headings and the PDF pages (each made with the rest too).\n";

// Kept as text because each is passed on unchanged, as QT_SCALE_FACTOR and as the child's
// argument.
const char* const kScales[]{"1", "1.25", "1.5"};

// Writes in order and stops at the first screen that fails, leaving those before it on disk.
void writeAll(const std::filesystem::path& folder, const std::vector<CapturedScreen>& screens) {
    for (const auto& screen : screens) {
        writeCapturedScreen(folder, screen);
        std::cout << "wrote " << screen.name << " (" << screen.image.width() << " x " << screen.image.height()
                  << ")\n";
    }
}

// The parts travel as words on the child's command line, so make() and capture() must use the same
// constants. The last three can also be asked for by the user; rest and subpixel are passed only
// by make().
const QString kRest = QStringLiteral("rest");
const QString kSubpixel = QStringLiteral("subpixel");
const QString kEastAsian = QStringLiteral("east-asian");
const QString kCodePages = QStringLiteral("code-pages");
const QString kLargeText = QStringLiteral("large-text");

// One process of ourselves on the display: "--capture SCALE FOLDER [rest|subpixel]".
int capture(int argc, char** argv) {
    // Read before the application sets the user's locale, which may write 1,25.
    const double scale = std::stod(argv[2]);
    const std::filesystem::path folder = argv[3];
    // Without a fourth argument the part is empty, matches none of the words below, and only the
    // Qt widget screens are made.
    const QString part = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Each single part returns early, so the widget screens further down are made only for an
    // empty part or for rest.
    if (part == kSubpixel) {
        writeAll(folder, capturedSubpixelScreens());
        return 0;
    }
    if (part == kEastAsian) {
        writeAll(folder, capturedEastAsianScreens());
        return 0;
    }
    if (part == kCodePages) {
        writeAll(folder, capturedCodePageScreens());
        writeAll(folder, capturedWebPostScreens());
        return 0;
    }
    if (part == kLargeText) {
        writeAll(folder, capturedWebHeroScreens());
        writeAll(folder, capturedPdfScreens());
        return 0;
    }
    writeAll(folder, capturedQtWidgetScreens(scale));
    // The children at 1.25 and 1.5 end here; all that follows is made once, at scale 1.
    if (part != kRest) return 0;
    writeAll(folder, capturedUiScreens());
    writeAll(folder, capturedDesktopFontScreens());
    writeAll(folder, capturedCodeLabelScreens());
    writeAll(folder, capturedWebPageScreens());
    writeAll(folder, capturedCodePageScreens());
    writeAll(folder, capturedWebPostScreens());
    writeAll(folder, capturedWebHeroScreens());
    writeAll(folder, capturedCutLineScreens());
    // The folder is deleted when this goes out of scope, so it has to live until the terminal
    // screens are captured.
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw std::runtime_error("no temporary folder");
    writeAll(folder, capturedTerminalScreens(scratch.path().toStdString()));
    writeAll(folder, capturedPdfScreens());
    writeAll(folder, capturedEastAsianScreens());
    return 0;
}

// Runs this same program as a child for one part and waits for it, so captures never overlap on
// the display. Scale and font configuration go through the environment because they must be in
// place before the child's application starts.
void runCapture(const VirtualDisplay& display, const std::filesystem::path& folder, const char* scale,
                const QString& part, const std::filesystem::path& fontConfiguration = {}) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    // Forces Qt onto X11, and with WAYLAND_DISPLAY removed below, the windows open on the given
    // display and not in the user's own session.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Left out for ordinary captures, which then use the system's font configuration or one
    // already set in the environment.
    if (!fontConfiguration.empty()) {
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), QString::fromStdString(fontConfiguration.string()));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    // The child's progress and error messages appear directly in this process's output.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The folder is made absolute, so it means the same place whatever the child's working
    // directory is.
    QStringList arguments{QStringLiteral("--capture"), QString::fromLatin1(scale),
                          QString::fromStdString(std::filesystem::absolute(folder).string())};
    if (!part.isEmpty()) arguments << part;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a limit; the default would give up after 30 seconds, while a capture may
    // take longer.
    child.waitForFinished(-1);
    // A crash and a nonzero exit code both stop the whole run. The child has already printed its
    // own reason, so this message only tells which capture it was.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        throw std::runtime_error("capturing at scale " + std::string(scale) + " " + part.toStdString() + " failed");
    }
}

// `only`: the one part to make, or empty for all of them.
int make(int argc, char** argv, const std::filesystem::path& folder, const QString& only) {
    // No QApplication here: this process shows no windows, and applicationFilePath() in
    // runCapture() needs only the core application.
    QCoreApplication application(argc, argv);
    // An existing folder is fine, and its other files are left alone.
    std::filesystem::create_directories(folder);
    // Must stay alive until the last child has ended, as each of them draws on it.
    const VirtualDisplay display;
    std::cout << "Xvfb on " << display.name().toStdString() << '\n';
    if (!only.isEmpty()) {
        runCapture(display, folder, "1", only);
        return 0;
    }
    // One child per scale, in turn. The comparison builds a std::string because == on two char
    // pointers would compare addresses.
    for (const char* scale : kScales) runCapture(display, folder, scale, std::string(scale) == "1" ? kRest : QString());
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw std::runtime_error("no temporary folder");
    // A fourth child, again at scale 1. The scratch folder outlives it, as runCapture() returns
    // only when the child has ended.
    runCapture(display, folder, "1", kSubpixel, subpixelFontConfiguration(scratch.path().toStdString()));
    return 0;
}

}  // namespace

// Exit codes: 0 for success or help, 2 for arguments that fit no form, 1 for an exception. In a
// child, the 1 is what makes runCapture() throw in the parent, which then ends with 1 as well.
int main(int argc, char** argv) {
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        // The internal form used by runCapture(). Four arguments guarantee that the scale and the
        // folder capture() reads are there.
        if (first == "--capture" && argc >= 4) return capture(argc, argv);
        if (first == "--make" && argc == 3) return make(argc, argv, argv[2], {});
        if (first == "--make" && argc == 4) {
            const QString part = QString::fromLocal8Bit(argv[3]);
            // Any other word falls through to the usage text and exit code 2, before a display is
            // started or a folder made.
            if (part == kEastAsian || part == kCodePages || part == kLargeText) return make(argc, argv, argv[2], part);
        }
        if (first == "--help" || first == "-h") {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "corvane-bench-screens: " << error.what() << '\n';
        return 1;
    }
}
