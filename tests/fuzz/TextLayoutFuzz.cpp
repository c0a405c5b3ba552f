// Random fragments through the text layout: no input may crash it, hang it, or let the
// hyphen marker reach the texts it returns.
#include "Corvane/pipeline/layout/LineEndReplacements.h"
#include "Corvane/pipeline/layout/TextAnalyzer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using corvane::pipeline::TextAnalyzerObservation;

// NaN is neither less than, equal to nor greater than any number, which upsets sorting and
// comparing of boxes; the huge values can overflow to infinity when added or multiplied.
constexpr std::array<double, 12> edgeValues{
    0.0, -0.0, 1.0, 0.5, -1.0, 1e-300, 1e300, -1e300,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};

// Pieces the layout treats specially, so that random texts reach its rules often.
constexpr std::array<const char*, 16> textPieces{
    "-", " ", "  ", "- ", " -", "-\n", "\n", "\r\n", ".", "\"", "$#CLEAN_AFTER$#", "\xCC\x81",
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xD8\x80", "e", "E"};

// Half of the draws (2 and 3) fall between 0 and 1, a quarter are edge values and a quarter are
// doubles of any size. Once the input is used up the draw is 0 and the result 0.0.
double coordinate(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return data.PickValueInArray(edgeValues);
        case 1:
            return data.ConsumeFloatingPoint<double>();
        default:
            return data.ConsumeProbability<double>();
    }
}

// Joins up to six pieces, so the text may be empty, and the random ones need not be valid UTF-8.
std::string text(FuzzedDataProvider& data) {
    std::string result;
    const int pieces = data.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < pieces; ++i) {
        if (data.ConsumeBool()) {
            result += data.PickValueInArray(textPieces);
        } else {
            result += data.ConsumeRandomLengthString(12);
        }
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    std::vector<TextAnalyzerObservation> observations;
    const int count = data.ConsumeIntegralInRange(0, 300);
    // Stopping when the bytes run out keeps a short input with a large count from adding hundreds
    // of identical empty observations.
    for (int i = 0; i < count && data.remaining_bytes() > 0; ++i) {
        TextAnalyzerObservation observation;
        observation.boundingBox = {coordinate(data), coordinate(data), coordinate(data), coordinate(data)};
        observation.text = text(data);
        observations.push_back(std::move(observation));
    }
    const auto texts = corvane::pipeline::TextAnalyzer(std::move(observations)).makeTexts();
    // Both forms of the text are checked; the abort is what makes the fuzzer report the input.
    for (const std::string* result : {&texts.withLineBreaks, &texts.joined}) {
        if (result->find(corvane::pipeline::hyphenMarker) != std::string::npos) std::abort();
    }
    return 0;
}
