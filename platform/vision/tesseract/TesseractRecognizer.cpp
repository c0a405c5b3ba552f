/*
 * Translates a recognition configuration into reading settings and runs the reading on a pooled
 * engine. The installed languages are listed once, at construction, and each later choice of model
 * is made from that list. A call to recognize checks the configuration, refuses images already
 * known to run out of time, and only then builds the settings and reads. The model choice and the
 * pool factory are free functions, which the image analyzer uses too.
 */
#include "platform/vision/tesseract/TesseractRecognizer.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/VNError.h"
#include "platform/vision/tesseract/detail/EastAsianScripts.h"
#include "platform/vision/tesseract/detail/EngineLoader.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/TessdataFolder.h"
#include "platform/vision/tesseract/detail/TesseractIdentity.h"

#include <tesseract/baseapi.h>

#include <utility>

namespace platform::vision {
namespace {

// The two levels differ only in the first value, the glyph height in pixels that small text is
// enlarged to.
constexpr PreparationSettings kAccuratePreparation{16, 1.25, 4};
constexpr PreparationSettings kFastPreparation{12, 1.25, 4};

void requireRevision(int revision) {
    if (revision != VNRecognizeTextRequestRevision2 && revision != VNRecognizeTextRequestRevision3) {
        throwVNError(VNErrorUnsupportedRevision, "Revision " + std::to_string(revision) + " is not supported");
    }
}

// A configuration that pins no stage passes. Otherwise each pinned stage must name the CPU, and
// the first that does not is reported with its device.
void requireMainProcessor(const RecognitionConfiguration& configuration) {
    for (const auto& [stage, device] : configuration.computeDevices) {
        if (!(device == ComputeDevice::cpu())) {
            throwVNError(VNErrorUnsupportedComputeDevice,
                         "Compute device " + device.name + " cannot run stage " + std::string(description(stage)));
        }
    }
}

// Decides between the portable and the fastest kernels. Pinning only the post-processing stage
// does not count. The device is compared here as well because readingSettings can be called
// without requireMainProcessor having run.
bool pinnedToMainProcessor(const RecognitionConfiguration& configuration) {
    if (configuration.usesCPUOnly) return true;
    const auto pinned = configuration.computeDevices.find(ComputeStage::main);
    return pinned != configuration.computeDevices.end() && pinned->second == ComputeDevice::cpu();
}

// Drops empty words and, whole, any word with a line break in it: "foo\nbar" yields nothing rather
// than two words.
std::vector<std::string> usableWords(const std::vector<std::string>& words) {
    std::vector<std::string> usable;
    for (const auto& word : words) {
        if (!word.empty() && word.find_first_of("\r\n") == std::string::npos) usable.push_back(word);
    }
    return usable;
}

std::string joined(const std::vector<std::string>& identifiers) {
    std::string text;
    for (const auto& identifier : identifiers) text += (text.empty() ? "" : ", ") + identifier;
    return text;
}

// Tells two failures apart: no model at all, and none for the languages asked for. The second can
// only arise when languages were named, since an empty request always finds a model once one is
// installed.
EngineSettings engineSettings(const RecognitionConfiguration& configuration,
                              const std::vector<TesseractLanguage>& installed) {
    if (installed.empty()) throwVNError(VNErrorInvalidModel, "No recognition model is installed");
    EngineSettings settings;
    settings.traineddata = modelsForLanguages(configuration.languages, installed);
    if (settings.traineddata.empty()) {
        throwVNError(VNErrorInvalidArgument,
                     "No recognition model is installed for " + joined(configuration.languages));
    }
    const bool accurate = configuration.level == RecognitionLevel::accurate;
    // Word lists need both language correction and the accurate level, custom words only the
    // correction. A fast reading with correction on therefore has no dictionaries but still gets
    // its custom words.
    settings.dictionaries = configuration.usesLanguageCorrection && accurate;
    if (configuration.usesLanguageCorrection) settings.userWords = usableWords(configuration.customWords);
    return settings;
}

}  // namespace

std::shared_ptr<EnginePool> makeEnginePool(std::filesystem::path tessdata) {
    if (tessdata.empty()) tessdata = tessdataFolder();
    // The folder is captured by copy, as the pool goes on loading engines after this call has
    // returned.
    return std::make_shared<EnginePool>(
        [tessdata](const EngineSettings& settings) { return loadEngine(tessdata, settings); });
}

// The first identifier with an installed model decides and the rest are ignored. With only
// Japanese and English installed, a request for French and then Japanese skips French and gives
// the Japanese model followed by the English one. Without an English model, the Japanese one would
// stand alone.
std::vector<std::string> modelsForLanguages(const std::vector<std::string>& identifiers,
                                            const std::vector<TesseractLanguage>& installed) {
    const auto english = matchingLanguage("en-US", installed);
    if (identifiers.empty()) {
        if (english) return {english->traineddata};
        // Without English, any installed model is better than none, so the first is taken; an
        // empty result means nothing is installed.
        return installed.empty() ? std::vector<std::string>{} : std::vector<std::string>{installed.front().traineddata};
    }
    for (const auto& identifier : identifiers) {
        const auto language = matchingLanguage(identifier, installed);
        if (!language) continue;
        if (readsEastAsianScript(*language) && english) return {language->traineddata, english->traineddata};
        return {language->traineddata};
    }
    return {};
}

TesseractRecognizer::TesseractRecognizer() : TesseractRecognizer(Options{}) {}

// Members are initialised in the order of their declaration, and tessdata_ has to come first: the
// pool and the language list are both made from it.
TesseractRecognizer::TesseractRecognizer(Options options)
    : tessdata_(options.tessdata.empty() ? tessdataFolder() : std::move(options.tessdata)),
      pool_(options.pool ? std::move(options.pool) : makeEnginePool(tessdata_)),
      progressObserver_(std::move(options.progressObserver)),
      readingDeadline_(options.readingDeadline),
      layoutOutlines_(options.layoutOutlines),
      installed_(installedLanguages(tessdata_)) {}

std::vector<int> TesseractRecognizer::supportedRevisions() const {
    return {VNRecognizeTextRequestRevision2, VNRecognizeTextRequestRevision3};
}

// The list is the same for both revisions and levels; the configuration only has its revision
// checked.
std::vector<std::string> TesseractRecognizer::supportedLanguages(const RecognitionConfiguration& configuration) const {
    requireRevision(configuration.revision);
    std::vector<std::string> identifiers;
    for (const auto& language : installed_) identifiers.push_back(language.identifier);
    return identifiers;
}

ComputeStageDevices TesseractRecognizer::supportedComputeStageDevices(
    const RecognitionConfiguration& configuration) const {
    requireRevision(configuration.revision);
    return {{ComputeStage::main, {ComputeDevice::cpu()}}, {ComputeStage::postProcessing, {ComputeDevice::cpu()}}};
}

ReadingSettings TesseractRecognizer::readingSettings(const RecognitionConfiguration& configuration) const {
    ReadingSettings settings;
    settings.engine = engineSettings(configuration, installed_);
    settings.pageSegmentation =
        configuration.revision == VNRecognizeTextRequestRevision2 ? tesseract::PSM_SPARSE_TEXT : tesseract::PSM_AUTO;
    settings.engine.kernels =
        pinnedToMainProcessor(configuration) ? DotProductKernels::generic : DotProductKernels::best;
    const bool accurate = configuration.level == RecognitionLevel::accurate;
    // Follows engineSettings because the adjustment for scripts looks at the models chosen there.
    settings.preparation = preparationForScripts(accurate ? kAccuratePreparation : kFastPreparation, settings.engine);
    settings.retriesInvertedLines = accurate;
    settings.regionOfInterest = configuration.regionOfInterest;
    settings.deadline = readingDeadline_;
    settings.layoutOutlines = layoutOutlines_;
    return settings;
}

std::vector<RecognizedTextObservation> TesseractRecognizer::recognize(std::span<const std::uint8_t> imageData,
                                                                      const RecognitionConfiguration& configuration,
                                                                      std::stop_token stopToken) {
    checkCancellation(stopToken);
    requireRevision(configuration.revision);
    requireMainProcessor(configuration);
    // Looked up by the image bytes alone, so an image that once ran out of time is refused at any
    // level, language or revision, before an engine is taken from the pool.
    if (outOfTime_.contains(imageData)) {
        throw ReadingOutOfTimeError("Text recognition gave up: this image ran out of time in an earlier reading");
    }
    try {
        return readText(*pool_, imageData, readingSettings(configuration), std::move(stopToken), progressObserver_);
    } catch (const ReadingOutOfTimeError&) {
        // Only running out of time marks an image; after a cancellation or another error it may be
        // tried again. The bytes are used once more here, so the caller's buffer must stay valid
        // and unchanged until the call ends.
        outOfTime_.add(imageData);
        throw;
    }
}

std::optional<std::string> TesseractRecognizer::identity() const { return tesseractIdentity(tessdata_); }

// The count belongs to the pool, so with a shared one it is not limited to this recognizer's
// readings.
std::size_t TesseractRecognizer::engineLoadCount() const { return pool_->loadCount(); }

}  // namespace platform::vision
