/*
 * Stores a captured screen as a picture and the text files beside it, all named after the screen.
 * The picture is written first, and any failure throws and leaves the remaining files as they
 * were. Writing a screen again replaces its earlier files.
 */
#include "ScreenCorpusWriter.h"

#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void writeCapturedScreen(const std::filesystem::path& folder, const CapturedScreen& screen) {
    if (screen.image.isNull()) throw std::runtime_error("nothing captured for " + screen.name);
    const auto png = folder / (screen.name + ".png");
    // Screens hold no transparency, and most no colour: an opaque image, grey where it can
    // be, compressed hard, keeps the files small.
    const auto format = screen.image.allGray() ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    // For PNG, Qt takes quality 0 as the strongest compression; the format is lossless, so no
    // pixel changes.
    if (!screen.image.convertToFormat(format).save(QString::fromStdString(png.string()), "PNG", 0)) {
        throw std::runtime_error("cannot write " + png.string());
    }
    writeText(folder / (screen.name + ".txt"), joinedLines(screen.lines));
    const auto joinedFile = folder / (screen.name + ".joined.txt");
    if (!screen.joined.empty() && screen.joined != screen.lines) {
        writeText(joinedFile, joinedLines(screen.joined));
    } else {
        // Clears a joined text left by an earlier run. An absent file is no error here.
        std::filesystem::remove(joinedFile);
    }
}

}  // namespace corvane::bench
