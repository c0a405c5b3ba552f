#pragma once

#include "Corvane/helpers/RenderPdfPageApart.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace corvane::pipeline {

// How many pages of one document may run out of rendering time before the rest is skipped
// unrendered: pages that draw without end are one file's pattern, and may all share the one
// content stream, so each further page would only hold the import for another time limit.
inline constexpr int kMaximumPdfPagesOutOfTime = 2;

// Reads what is handed to Corvane for import: a single image is searched for QR and bar
// codes first and, when it holds none with text, read for text; the pages of a PDF are read
// for text only, one after another, and their texts joined. The results go to the clipboard
// like those of a capture. Each import is one capture operation, with progress shown, so
// screen captures and further imports wait their turn.
class ContinuityReceiver {
public:
    using Data = std::vector<std::uint8_t>;

    // The process-wide receiver, made on first use.
    static ContinuityReceiver& shared();

    // Starts the import of a PNG or JPEG image and returns at once; does nothing while a
    // capture or another import runs. Main thread.
    void importImage(Data image);

    // The same for a PDF document, whose pages are rendered and read on the import's worker.
    void importPages(Data pdf);

    // The work of an image import, on its worker: the codes delivered, else the text
    // delivered, "No Data Detected", or the failure alert; an image the code search could
    // not decode ends in its "Failed" alone. Hops to the main thread for each.
    void handle(const Data& image, const std::stop_token& stopToken);

    // The work of a PDF import, on its worker: the pages read in order, the first failure
    // ending the import with its alert; the joined texts delivered, or the no-text handling.
    // A document too large to read shows "Failed". Each page is rendered by pageProgram, and
    // a stop ends the page under way at once. A page not rendered within the program's time
    // limit is skipped (and logged); after kMaximumPdfPagesOutOfTime such pages the rest are.
    void handlePages(const Data& pdf, const std::stop_token& stopToken);

    // Searches the image for codes and keeps their payloads in recognizedText; true when it
    // holds text. A failed search shows "Failed" and returns false; a stopped one throws
    // platform::CancellationError. Any thread.
    bool detectBarcodes(const Data& image, const std::stop_token& stopToken);

    // The payloads found by the last code search, cleared once they were delivered. Written
    // by the search on the import's worker and read on the main thread by the same import;
    // imports never overlap.
    std::optional<QString> recognizedText;

    // What renders the pages of a PDF; tests put their own build and time limit here before
    // they import. Read by the import's worker while no import runs.
    helpers::PdfPageProgram pageProgram = helpers::PdfPageProgram::besideRunningProgram();

private:
    // How a code search ended: codes with text, none, or the image refused by the decoders
    // (which the text reading shares).
    enum class CodeSearch { found, none, undecodable };

    CodeSearch searchCodes(const Data& image, const std::stop_token& stopToken);
    void runImport(std::function<void(const std::stop_token&)> work);
    void deliverCodes();
};

}  // namespace corvane::pipeline
