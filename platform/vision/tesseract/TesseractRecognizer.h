// One of the Tesseract back end's three face headers, with TesseractBackEnd.h and
// TesseractImageAnalyzer.h: code outside platform/vision/tesseract includes only these.
// Everything in detail/ is how they work inside, for this library and its tests alone.
#pragma once

#include "platform/vision/Recognizer.h"
#include "platform/vision/tesseract/detail/OutOfTimeImages.h"
#include "platform/vision/tesseract/detail/RecognitionMonitor.h"
#include "platform/vision/tesseract/detail/TesseractLanguages.h"
#include "platform/vision/tesseract/detail/TesseractReading.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::vision {

class EnginePool;

// The program's text recognizer: Tesseract's LSTM engine on the installed models.
//
// - Revision 3 segments the page automatically; revision 2 looks for sparse text in no
//   particular order. Revision 1 (a legacy engine the installed models do not carry) is
//   not supported.
// - The accurate level reads with the models' word lists and enlarges small text to a
//   16 px median glyph. The fast level loads no word lists (a lighter engine, quicker to
//   load), enlarges to 12 px and skips the second, inverted pass over poorly read lines.
// - Every stage runs on the main processor. A reading pinned to it (the CPU-only switch,
//   or the main stage pinned to the CPU) uses Tesseract's portable kernels, any other its
//   fastest ones.
// - Languages: the first requested language with an installed model; a Chinese,
//   Japanese or Korean model takes the English one along (reading every language of a
//   long list would cost a pass per model). A request for no language reads English;
//   one that asks only for languages without a model fails with VNErrorInvalidArgument.
// - Custom words join the word lists when language correction is on; with it off, no
//   word lists are loaded at all.
// - Automatic language detection and the minimum text height are not used: screen text
//   is small next to the capture, and ignoring it would lose it.
class TesseractRecognizer final : public Recognizer {
public:
    struct Options {
        std::filesystem::path tessdata;    // empty: the folder fixed at build time
        std::shared_ptr<EnginePool> pool;  // none: a pool of its own (a shared one loads from the same folder)
        ProgressObserver progressObserver;  // called on each reading's thread; readings may overlap
        std::chrono::milliseconds readingDeadline = kReadingDeadline;  // how long one reading may take
        std::int64_t layoutOutlines = kLayoutOutlines;  // the most ink a page may hold to be laid out
    };

    TesseractRecognizer();
    explicit TesseractRecognizer(Options options);

    std::vector<int> supportedRevisions() const override;
    std::vector<std::string> supportedLanguages(const RecognitionConfiguration& configuration) const override;
    ComputeStageDevices supportedComputeStageDevices(const RecognitionConfiguration& configuration) const override;
    std::vector<RecognizedTextObservation> recognize(std::span<const std::uint8_t> imageData,
                                                     const RecognitionConfiguration& configuration,
                                                     std::stop_token stopToken) override;
    // The library's version and the installed models (tesseractIdentity of its folder).
    std::optional<std::string> identity() const override;

    // How the configuration would be read (what the pool would be asked for, and how).
    ReadingSettings readingSettings(const RecognitionConfiguration& configuration) const;

    // How many engines its pool has loaded.
    std::size_t engineLoadCount() const;

private:
    std::filesystem::path tessdata_;
    std::shared_ptr<EnginePool> pool_;
    ProgressObserver progressObserver_;
    std::chrono::milliseconds readingDeadline_;
    std::int64_t layoutOutlines_;
    OutOfTimeImages outOfTime_;
    std::vector<TesseractLanguage> installed_;
};

// A pool that loads engines from `tessdata` (the build's folder when empty).
std::shared_ptr<EnginePool> makeEnginePool(std::filesystem::path tessdata = {});

// The models a list of requested languages is read with: the first one that is
// installed, followed by English for a Chinese, Japanese or Korean one. English when the
// list is empty; nothing when no requested language is installed.
std::vector<std::string> modelsForLanguages(const std::vector<std::string>& identifiers,
                                            const std::vector<TesseractLanguage>& installed);

}  // namespace platform::vision
