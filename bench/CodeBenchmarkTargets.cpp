/*
 * Judges the measurements against the benchmark's two targets and words the figures behind each
 * verdict. Both collect, image by image, the payloads we left out; a single one makes the target
 * missed, and the totals serve only the text. Only payloads that match the expected ones count, so
 * a misreading by either reader neither helps nor sets a demand.
 */
#include "bench/CodeBenchmarkTargets.h"

#include "bench/CodeImage.h"

#include <algorithm>

namespace corvane::bench {
namespace {

using State = TargetVerdict::State;

std::string quoted(const std::vector<std::string>& payloads) {
    std::string text;
    for (const auto& payload : payloads) text += (text.empty() ? "\"" : ", \"") + payload + "\"";
    return text;
}

// "name (payloads)" for each image that left some out.
std::string misses(const std::vector<std::pair<std::string, std::vector<std::string>>>& missed) {
    std::string text;
    for (const auto& [name, payloads] : missed) {
        // Empty when nothing was missed, so callers can append it unconditionally. Otherwise it
        // reads like: ; missed on a ("X"), b ("Y", "Z").
        text += (text.empty() ? "; missed on " : ", ") + name + " (" + quoted(payloads) + ")";
    }
    return text;
}

TargetVerdict everythingZbarReads(const std::vector<CodeMeasurement>& measurements) {
    std::size_t theirs = 0;
    std::size_t alsoOurs = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> missed;
    for (const auto& m : measurements) {
        const auto zbarRight = matchedPayloads(m.expectedPayloads, m.zbar.payloads);
        // What zbarimg got right and we did not. If A, B and C are expected, zbarimg reads A and B
        // and we read B and C, then A is left: 1 of their 2 counts as ours too, and our C does not
        // make up for it.
        const auto left = payloadsBeyond(zbarRight, matchedPayloads(m.expectedPayloads, m.ours.payloads));
        theirs += zbarRight.size();
        alsoOurs += zbarRight.size() - left.size();
        if (!left.empty()) missed.emplace_back(m.name, left);
    }
    return {missed.empty() ? State::met : State::missed, "every payload zbarimg reads, we read too",
            "zbarimg read " + std::to_string(theirs) + " payloads right, we read " + std::to_string(alsoOurs) +
                " of them" + misses(missed)};
}

TargetVerdict everythingInvertedOrScaled(const std::vector<CodeMeasurement>& measurements) {
    const std::string target = "every payload of the inverted (dark) and scaled images, we read";
    PayloadTally ours;
    PayloadTally zbar;
    std::size_t images = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> missed;
    for (const auto& m : measurements) {
        if (!mustReadEveryPayload(m.name)) continue;
        ++images;
        ours += m.oursTally();
        zbar += m.zbarTally();
        const auto left = payloadsBeyond(m.expectedPayloads, matchedPayloads(m.expectedPayloads, m.ours.payloads));
        if (!left.empty()) missed.emplace_back(m.name, left);
    }
    // Without this, an empty selection would have nothing missed and pass as met.
    if (images == 0) return {State::notApplicable, target, "no inverted or scaled image"};
    return {missed.empty() ? State::met : State::missed, target,
            "we read " + std::to_string(ours.right) + " of " + std::to_string(ours.expected) + " payloads on " +
                std::to_string(images) + " images, zbarimg " + std::to_string(zbar.right) + misses(missed)};
}

}  // namespace

std::vector<TargetVerdict> evaluateCodeTargets(const std::vector<CodeMeasurement>& measurements) {
    return {everythingZbarReads(measurements), everythingInvertedOrScaled(measurements)};
}

bool allTargetsMet(const std::vector<TargetVerdict>& verdicts) {
    // A target that does not apply does not spoil the verdict, and an empty list counts as met.
    return std::none_of(verdicts.begin(), verdicts.end(),
                        [](const TargetVerdict& verdict) { return verdict.state == State::missed; });
}

}  // namespace corvane::bench
