#pragma once

#include "Corvane/helpers/PdfPageCommand.h"
#include "Corvane/helpers/PngDataFromCGImage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>
#include <variant>

namespace corvane::helpers {

// How long one page may take to render. A page of a scan or of a typeset document takes well
// under a second at 200 dpi, a dense map or drawing a few seconds; a page that draws for
// longer is one whose content never ends (a few megabytes of compressed drawing commands
// unpack to minutes of work), and the import waits for nothing else meanwhile.
inline constexpr std::chrono::milliseconds kPdfPageTimeLimit{30'000};

// The program that renders pages apart from Corvane (corvane-pdfpage), how it renders them
// and how long it may take for one.
struct PdfPageProgram {
    std::filesystem::path executable;
    std::chrono::milliseconds timeLimit = kPdfPageTimeLimit;
    PdfRendering rendering;

    // corvane-pdfpage beside the running program, where it is built and installed. An empty
    // path when the running program cannot be found; starting it then fails.
    static PdfPageProgram besideRunningProgram();
};

// Why a page came back without its rendering. A page that did not render in time is skipped;
// any other failure is one of the page's rendering, whose data is empty.
struct PdfPageNotRendered {
    bool outOfTime = false;
    std::string reason;  // for the log; names no file and no content
};

// Page `index` (0-based) rendered by the page program in a child process of its own, as PdfPages::render
// renders it (empty data when the page cannot be made or rendered), or why it is not there.
// Poppler has no way to stop a page half drawn and no bound on the work a page asks for; a
// child can be ended at any moment, so the page is bounded by the program's time limit and a
// stop request ends it at once (throwing platform::CancellationError). Blocks the calling
// thread while the page renders; any thread.
std::variant<PngData, PdfPageNotRendered> renderPdfPageApart(std::span<const std::uint8_t> pdf, int index,
                                                             const PdfPageProgram& program,
                                                             const std::stop_token& stopToken);

}  // namespace corvane::helpers
