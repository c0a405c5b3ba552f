#include "platform/vision/tesseract/detail/TesseractReading.h"

#include "platform/foundation/CancellationError.h"
#include "platform/foundation/StageTrace.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/BlockLayout.h"
#include "platform/vision/tesseract/detail/BrokenLayout.h"
#include "platform/vision/tesseract/detail/ClearedAfterwards.h"
#include "platform/vision/tesseract/detail/EastAsianScripts.h"
#include "platform/vision/tesseract/detail/EngineFailure.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/EngineThread.h"
#include "platform/vision/tesseract/detail/FirstModelWords.h"
#include "platform/vision/tesseract/detail/FreeCores.h"
#include "platform/vision/tesseract/detail/LayoutEstimate.h"
#include "platform/vision/tesseract/detail/LoneGlyphLines.h"
#include "platform/vision/tesseract/detail/TextLineReader.h"
#include "platform/vision/tesseract/detail/TwinCells.h"

#include <tesseract/baseapi.h>
#include <tesseract/pageiterator.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace platform::vision {
namespace {

// Bands handed out per engine: with a few each, an engine that drew short bands or
// started late (loading its model) takes more, and they all finish close together.
constexpr std::size_t kBandsPerEngine = 3;

// Lines a band of a Chinese, Japanese or Korean page holds at least. Read as a block of
// one or two lines, the strokes standing highest in a row of Hangul came back as a line of
// their own above the row ("히 를" over "그 안의 글자를"), and a Han character of a line read
// alone as another one; read with the lines around them, they read as on the whole page.
// A page of fewer lines is read whole, as the command line reads it; a larger one is still
// shared out, in long bands, so that a screen full of text is read in its time.
constexpr std::size_t kEastAsianLinesPerBand = 8;

std::size_t lineCount(const std::vector<LaidOutBlock>& blocks) {
    std::size_t lines = 0;
    for (const auto& block : blocks) lines += block.lines.size();
    return lines;
}

// How many bands the page is cut into, at most.
std::size_t wantedBands(const std::vector<LaidOutBlock>& blocks, std::size_t engines, bool eastAsian) {
    if (!eastAsian) return engines * kBandsPerEngine;
    return std::clamp<std::size_t>(lineCount(blocks) / kEastAsianLinesPerBand, 1, engines * kBandsPerEngine);
}

void configure(tesseract::TessBaseAPI& engine, const ReadingSettings& settings, PIX* image) {
    engine.SetPageSegMode(settings.pageSegmentation);
    engine.SetVariable("tessedit_do_invert", settings.retriesInvertedLines ? "1" : "0");
    // Tesseract finds paragraphs either from the layout, before the words are read, or from
    // the recognized text afterwards, where no deadline reaches and the time grows with the
    // square of the words: 3 s for a full 1920 x 1080 screen of 13 px text, over 15 minutes
    // for 7680 x 4320. Nothing here uses paragraphs; found early they cost a share of the
    // layout time, which is estimated before it starts.
    engine.SetVariable("paragraph_text_based", "0");
    setUpLayoutForScripts(engine, settings.engine);
    engine.SetImage(image);
}

// Layout analysis cannot be stopped, so a page too large to lay out, or that could not be
// laid out in the time left, is refused before it starts. Every reading passes here before
// the page is laid out, whether it is then read whole or shared out in bands. The
// black-and-white page is Tesseract's own, kept for the layout, so looking at it costs
// only the counting. Returns the page's outlines.
std::int64_t requireTimeToLayOut(tesseract::TessBaseAPI& engine, const ReadingSettings& settings,
                                 const ReadingDeadline& deadline, const std::stop_token& stopToken) {
    const PixPtr binary(engine.GetThresholdedImage());
    if (!binary) return 0;  // Recognize reports why
    // Thresholding and counting each take seconds on the largest pages.
    checkCancellation(stopToken);
    const auto outlines = pageOutlines(*binary);
    checkCancellation(stopToken);
    deadline.check();
    if (outlines > settings.layoutOutlines) {
        deadline.giveUpBefore("laying out " + std::to_string(outlines) + " outlines of ink (at most " +
                              std::to_string(settings.layoutOutlines) + ")");
    }
    if (estimatedLayoutTime(outlines) >= deadline.remaining()) deadline.giveUpBefore("laying out the image");
    return outlines;
}

// How many engines may share the page out. Only the automatic layout divides into bands
// that read as the whole page does; sparse text, found in pieces in no particular order,
// reads differently piece by piece (a full stop lost here and there), and the other modes
// read a single block, line or word anyway.
std::size_t enginesFor(const ReadingSettings& settings) {
    if (settings.pageSegmentation != tesseract::PSM_AUTO) return 1;
    return std::max<std::size_t>(1, std::min(settings.maximumEngines, freeCores()));
}

std::vector<LaidOutBlock> laidOutBlocks(tesseract::TessBaseAPI& engine) {
    const std::unique_ptr<tesseract::PageIterator> layout(engine.AnalyseLayout());
    if (!layout) return {};
    return textBlocks(*layout);
}

// Whether a Chinese, Japanese or Korean page is read as one block of lines instead of in
// the layout the engine found: when that layout broke its text apart. Other scripts keep
// the automatic layout, whose columns, tables and forms they are read in.
bool readsAsOneBlock(tesseract::TessBaseAPI& engine, const std::vector<LaidOutBlock>& blocks) {
    const PixPtr binary(engine.GetThresholdedImage());
    return binary && layoutBreaksText(blocks, *binary);
}

std::vector<LoneGlyphLine> addsLoneGlyphLines(tesseract::TessBaseAPI& engine, std::vector<LaidOutBlock>& blocks) {
    const PixPtr binary(engine.GetThresholdedImage());
    if (!binary) return {};
    return addLoneGlyphLines(blocks, *binary);
}

double verticalOverlap(const NormalizedRect& first, const NormalizedRect& second) {
    return std::min(first.y + first.height, second.y + second.height) - std::max(first.y, second.y);
}

double horizontalOverlap(const NormalizedRect& first, const NormalizedRect& second) {
    return std::min(first.x + first.width, second.x + second.width) - std::max(first.x, second.x);
}

// Where the line read beside `neighbour` goes: next to the line read from it, or where
// it stands from top to bottom when none was.
std::size_t placeFor(const std::vector<RecognizedTextObservation>& lines, const NormalizedRect& neighbour,
                     const NormalizedRect& lone, bool below) {
    std::size_t best = lines.size();
    double most = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto& box = lines[index].boundingBox;
        const double shared = std::max(0.0, verticalOverlap(box, neighbour)) * std::max(0.0, horizontalOverlap(box, neighbour));
        if (shared > most) {
            most = shared;
            best = index;
        }
    }
    if (best != lines.size()) return below ? best + 1 : best;
    // Normalized boxes rise from the bottom.
    const auto later = std::find_if(lines.begin(), lines.end(), [&](const RecognizedTextObservation& line) {
        return line.boundingBox.y + line.boundingBox.height / 2 < lone.y + lone.height / 2;
    });
    return static_cast<std::size_t>(later - lines.begin());
}

// Reads the lines the layout left out, each together with the line beside it (alone, a
// glyph or two is thresholded and measured on its own and reads as something else), and
// puts what they read among the page's lines.
void readLoneGlyphLines(tesseract::TessBaseAPI& engine, EnginePool& pool, const PreparedImage& prepared,
                        const ReadingSettings& settings, const ReadingDeadline& deadline,
                        const std::stop_token& stopToken, const std::vector<LoneGlyphLine>& loneLines,
                        std::vector<RecognizedTextObservation>& lines) {
    const SharedPage page{pool, settings.engine, prepared.pix.get(), prepared.geometry,
                          settings.retriesInvertedLines, deadline, false};
    setUpForBands(engine, page);
    RecognitionMonitor monitor(stopToken, {}, deadline);
    for (const auto& lone : loneLines) {
        const PixelRect band{std::min(lone.box.left, lone.neighbour.left) - kBandMargin,
                             std::min(lone.box.top, lone.neighbour.top) - kBandMargin,
                             std::max(lone.box.right, lone.neighbour.right) + kBandMargin,
                             std::max(lone.box.bottom, lone.neighbour.bottom) + kBandMargin};
        const auto loneBox = normalizedBox(lone.box, prepared.geometry);
        for (auto& read : readBand(engine, band, monitor, page)) {
            const auto& box = read.boundingBox;
            if (2 * verticalOverlap(box, loneBox) < std::min(box.height, loneBox.height)) continue;
            const auto place = placeFor(lines, normalizedBox(lone.neighbour, prepared.geometry), loneBox, lone.below);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), std::move(read));
        }
        checkCancellation(stopToken);
    }
}

std::vector<RecognizedTextObservation> recognizeWhole(EnginePool& pool, const EngineSettings& settings,
                                                      tesseract::TessBaseAPI& engine, const PreparedGeometry& geometry,
                                                      const ReadingDeadline& deadline,
                                                      const std::stop_token& stopToken,
                                                      const ProgressObserver& observer) {
    RecognitionMonitor monitor(stopToken, observer, deadline);
    const int status = engine.Recognize(monitor.monitor());
    checkCancellation(stopToken);
    if (status != 0) {
        if (monitor.deadlinePassed()) deadline.giveUp();
        throwVNError(VNErrorOperationFailed, "Text recognition did not complete");
    }
    platform::traceStage("recognition.recognized");
    FirstModelWords firstModel(pool, settings);
    return readTextLines(engine, geometry, firstModel);
}

// What the first engine made of the page: its lines, or the bands to share out.
struct FirstPass {
    std::optional<std::vector<RecognizedTextObservation>> lines;
    std::vector<PixelRect> bands;
    std::size_t engines = 1;    // sharing the bands
    std::size_t wanted = 1;     // that would have shared them, had the pool held them
    bool loadsEngines = false;  // whether the engines missing are loaded for this reading
};

FirstPass readOrLayOut(EnginePool& pool, tesseract::TessBaseAPI& engine, const PreparedImage& prepared,
                       const ReadingSettings& settings, const ReadingDeadline& deadline,
                       const std::stop_token& stopToken, const ProgressObserver& observer) {
    const ClearedAfterwards cleared(engine);
    configure(engine, settings, prepared.pix.get());
    const auto outlines = requireTimeToLayOut(engine, settings, deadline, stopToken);
    FirstPass first;
    const std::size_t engines = enginesFor(settings);
    const bool eastAsian = readsEastAsianScriptFirst(settings.engine) && settings.pageSegmentation == tesseract::PSM_AUTO;
    if (settings.pageSegmentation == tesseract::PSM_AUTO) {
        // The layout stays with the engine: when the page does not divide, recognizing it
        // whole does not lay it out again.
        auto blocks = laidOutBlocks(engine);
        checkCancellation(stopToken);
        if (eastAsian && readsAsOneBlock(engine, blocks)) {
            // Set anew: the engine keeps a page's layout with its image.
            engine.Clear();
            engine.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
            engine.SetImage(prepared.pix.get());
            first.lines = recognizeWhole(pool, settings.engine, engine, prepared.geometry, deadline, stopToken, observer);
            return first;
        }
        // A table is read in bands of whole rows even on one engine. The lines the layout
        // left out are read in the bands of a page shared out, and after the whole of a
        // page read on one engine, which leaves them out again.
        const bool hasTables = joinTables(blocks);
        const auto loneLines = addsLoneGlyphLines(engine, blocks);
        first.bands = readingBands(blocks, wantedBands(blocks, engines, eastAsian));
        deadline.check();
        first.wanted = std::min(engines, first.bands.size());
        // A large page takes longer than loading an engine, so the engines it lacks are
        // loaded for it; a small one takes the engines that wait idle, and leaves the
        // others to be loaded after it.
        first.loadsEngines = outlines >= settings.loadsEnginesFromOutlines;
        first.engines = first.loadsEngines ? first.wanted
                                           : std::min(first.wanted, 1 + pool.idleCount(settings.engine));
        if (first.engines > 1 || (hasTables && !first.bands.empty())) return first;
        first.lines = recognizeWhole(pool, settings.engine, engine, prepared.geometry, deadline, stopToken, observer);
        if (!loneLines.empty()) {
            readLoneGlyphLines(engine, pool, prepared, settings, deadline, stopToken, loneLines, *first.lines);
        }
        return first;
    }
    first.lines = recognizeWhole(pool, settings.engine, engine, prepared.geometry, deadline, stopToken, observer);
    return first;
}

// Loads the engines a reading wanted beyond those the pool held, for the next one, once
// the reading no longer needs the cores (its own engine is idle again by the time the
// first of them has loaded).
void loadWhatWasMissing(EnginePool& pool, const ReadingSettings& settings, const FirstPass& first) {
    if (first.wanted <= first.engines) return;
    pool.loadAhead(settings.engine, first.wanted, [kernels = settings.engine.kernels](const auto& load) {
        const auto held = KernelSelection::shared().use(kernels);
        load();
    });
}

std::vector<RecognizedTextObservation> readPrepared(EnginePool& pool, EnginePool::Lease& lease,
                                                    const PreparedImage& prepared, const ReadingSettings& settings,
                                                    const ReadingDeadline& deadline, const std::stop_token& stopToken,
                                                    const ProgressObserver& observer, const BandReader& readBand) {
    auto first = readOrLayOut(pool, lease.engine(), prepared, settings, deadline, stopToken, observer);
    if (!first.lines) {
        const SharedPage page{pool, settings.engine, prepared.pix.get(), prepared.geometry,
                              settings.retriesInvertedLines, deadline, first.loadsEngines};
        first.lines = readBandsInParallel(page, lease, first.bands, first.engines, stopToken, observer, readBand);
    }
    loadWhatWasMissing(pool, settings, first);
    return std::move(*first.lines);
}

std::vector<RecognizedTextObservation> readOnce(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, const std::stop_token& stopToken,
                                                const ProgressObserver& observer, const BandReader& readBand) {
    checkCancellation(stopToken);
    // The stages of a reading go to the stage trace, for the benchmarks to split its time.
    platform::traceStage("recognition.started");
    const ReadingDeadline deadline(settings.deadline);
    const PreparedImage prepared = prepareScreenText(imageData, settings.regionOfInterest, settings.preparation);
    platform::traceStage("recognition.prepared");
    checkCancellation(stopToken);
    deadline.check();
    keepEngineOnThisThread();
    const auto kernels = KernelSelection::shared().use(settings.engine.kernels);
    auto lease = pool.acquire(settings.engine);
    platform::traceStage("recognition.engine-ready");
    try {
        auto lines = readPrepared(pool, lease, prepared, settings, deadline, stopToken, observer, readBand);
        if (prepared.capture) agreeWithTwinCells(lines, *prepared.capture, prepared.geometry);
        platform::traceStage("recognition.read");
        return lines;
    } catch (...) {
        rethrowEngineFailure(lease);
    }
}

// Whether lines read with a Chinese, Japanese or Korean model first hold Latin letters and
// nothing of that model's script.
bool latinAlone(const std::vector<RecognizedTextObservation>& lines) {
    bool latin = false;
    for (const auto& line : lines) {
        if (line.candidates.empty()) continue;
        const auto& text = line.candidates.front().string;
        if (holdsOwnScript(text)) return false;
        latin = latin || std::any_of(text.begin(), text.end(), [](char letter) {
                    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
                });
    }
    return latin;
}

}  // namespace

std::vector<RecognizedTextObservation> readText(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, std::stop_token stopToken,
                                                const ProgressObserver& observer) {
    return readText(pool, imageData, settings, std::move(stopToken), observer, {});
}

std::vector<RecognizedTextObservation> readText(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, std::stop_token stopToken,
                                                const ProgressObserver& observer, const BandReader& readBand) {
    auto lines = readOnce(pool, imageData, settings, stopToken, observer, readBand);
    // A page read for Chinese, Japanese or Korean is enlarged less than Latin text needs:
    // their characters break into small strokes. Where it holds no character of theirs (an
    // English window captured with Chinese chosen), the English words read at that size
    // lose their colons, full stops and apostrophes ("then:" as "then", "Don't" as
    // "Dont"), so the page is read again as Latin text, with the models after the first.
    if (readsEastAsianScriptFirst(settings.engine) && settings.engine.traineddata.size() > 1 && latinAlone(lines)) {
        ReadingSettings latin = settings;
        latin.engine.traineddata.erase(latin.engine.traineddata.begin());
        latin.preparation = preparationForLatin(settings.preparation, settings.engine);
        return readOnce(pool, imageData, latin, stopToken, {}, readBand);
    }
    return lines;
}

}  // namespace platform::vision
