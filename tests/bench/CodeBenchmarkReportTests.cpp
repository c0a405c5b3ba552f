/*
 * Tests what the code benchmark makes of its measurements: the table of rows and totals, the list
 * of misreadings and the verdicts on two targets. The tests start from sample(), which returns
 * fresh data on each call, so one can spoil a reading without touching the others. A measurement
 * holds an image's name, its expected payloads, our reading and zbarimg's, in that order.
 */
#include "bench/CodeBenchmarkReport.h"
#include "bench/CodeBenchmarkTargets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace corvane::bench {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using State = TargetVerdict::State;

// Makes the reading of a run that went through: the failure flag is false and its message empty.
// An empty payload in the list is a code that was found but held no text.
CodeReading reading(std::vector<std::optional<std::string>> payloads, double milliseconds) {
    return {std::move(payloads), milliseconds, false, {}};
}

// Two light images zbarimg reads as well as we do, an inverted one it misses.
std::vector<CodeMeasurement> sample() {
    return {
        {"qr-light", {"a"}, reading({"a"}, 2), reading({"a"}, 100)},
        {"two-light", {"b", "c"}, reading({"c", "b"}, 6), reading({"b", "wrong"}, 100)},
        {"qr-dark", {"d"}, reading({"d"}, 4), reading({}, 50)},
    };
}

TEST(CodeBenchmarkReport, RowsAndTotalsAddUp) {
    // The second image tells found from right: zbarimg returns two payloads, but only "b" was
    // expected. Ours come in reverse order and both count, so order does not matter.
    const auto figures = rowFigures(sample()[1]);
    EXPECT_EQ(figures.ours.expected, 2U);
    EXPECT_EQ(figures.zbar.found, 2U);
    EXPECT_EQ(figures.zbar.right, 1U);
    EXPECT_DOUBLE_EQ(figures.timeRatio(), 0.06);
    // A zbarimg time of 0 gives an infinite ratio.
    EXPECT_TRUE(std::isinf(CodeRowFigures{{}, {}, 3, 0}.timeRatio()));

    std::ostringstream out;
    printCodeTable(out, sample());
    const auto table = out.str();
    // image, codes | found ours, zbarimg | right ours, zbarimg | ms ours, zbarimg | ratio
    EXPECT_THAT(table, ContainsRegex("two-light +2 \\| +2 +2 \\| +2 +1 \\| +6\\.0 +100\\.0 \\| +0\\.06"));
    // The totals are sums over the images: zbarimg found 1 + 2 + 0 = 3, and the times are 2 + 6 +
    // 4 = 12 and 100 + 100 + 50 = 250, so the ratio is 0.048.
    EXPECT_THAT(table, ContainsRegex("overall +4 \\| +4 +3 \\| +4 +2 \\| +12\\.0 +250\\.0 \\| +0\\.05"));
    // Only qr-dark belongs to this group, so the row repeats its figures: 4 / 50 = 0.08.
    EXPECT_THAT(table, ContainsRegex("inverted and scaled +1 \\| +1 +0 \\| +1 +0 \\| +4\\.0 +50\\.0 \\| +0\\.08"));
}

TEST(CodeBenchmarkReport, MisreadingsNameWhatWasMissedAndWhatWasReadInstead) {
    auto measurements = sample();
    // A failed run is reported by its message in place of a list of missed payloads.
    measurements[0].ours = {{}, 0, true, "failed: no image"};
    measurements[2].ours.payloads.push_back(std::nullopt);
    std::ostringstream out;
    printCodeMisreadings(out, measurements);
    const auto text = out.str();
    EXPECT_THAT(text, HasSubstr("qr-light: ours failed: no image\n"));
    EXPECT_THAT(text, HasSubstr("two-light: zbarimg missed \"c\"; read \"wrong\"\n"));
    EXPECT_THAT(text, HasSubstr("qr-dark: ours 1 code(s) without a text payload; zbarimg missed \"d\"\n"));

    // A long payload missed is named by its start, cut between characters; one read wrongly
    // is shown in full.
    std::string accents;
    for (int count = 0; count < 13; ++count) accents += "\xC3\xA9";  // 26 bytes of two-byte letters
    // The opening words take 15 bytes, so the 40-byte limit falls 25 bytes into the accents, and a
    // cut there would split a letter.
    const std::string longPayload = "Meeting notes: " + accents + " and more";
    std::ostringstream cut;
    printCodeMisreadings(cut, {{"long", {longPayload}, reading({longPayload + "!"}, 1), reading({}, 1)}});
    // 40 bytes end inside the thirteenth letter: twelve are shown.
    EXPECT_THAT(cut.str(), HasSubstr("missed \"Meeting notes: " + accents.substr(0, 24) + "...\""));
    EXPECT_THAT(cut.str(), HasSubstr("read \"" + longPayload + "!\""));

    std::ostringstream clean;
    printCodeMisreadings(clean, {sample()[0]});
    EXPECT_EQ(clean.str(), "none\n");
}

TEST(CodeBenchmarkTargets, MetOnlyWhenWeReadWhatZbarimgReadsAndEveryInvertedOrScaledPayload) {
    // The first target counts the payloads zbarimg read right, here "a" and "b", and asks how many
    // of them we read. The second counts every payload of the inverted or scaled images, whatever
    // zbarimg made of them.
    const auto met = evaluateCodeTargets(sample());
    ASSERT_EQ(met.size(), 2U);
    EXPECT_EQ(met[0].state, State::met);
    EXPECT_THAT(met[0].figures, HasSubstr("zbarimg read 2 payloads right, we read 2 of them"));
    EXPECT_EQ(met[1].state, State::met);
    EXPECT_THAT(met[1].figures, HasSubstr("we read 1 of 1 payloads on 1 images, zbarimg 0"));
    EXPECT_TRUE(allTargetsMet(met));

    auto missedByUs = sample();
    missedByUs[1].ours.payloads = {"c", "x"};  // "b", which zbarimg read, is missing
    const auto first = evaluateCodeTargets(missedByUs);
    EXPECT_EQ(first[0].state, State::missed);
    EXPECT_THAT(first[0].figures, HasSubstr("we read 1 of them; missed on two-light (\"b\")"));
    EXPECT_FALSE(allTargetsMet(first));

    auto invertedMissed = sample();
    invertedMissed[2].ours.payloads.clear();
    const auto second = evaluateCodeTargets(invertedMissed);
    EXPECT_EQ(second[0].state, State::met);  // zbarimg did not read it either
    EXPECT_EQ(second[1].state, State::missed);
    EXPECT_THAT(second[1].figures, HasSubstr("missed on qr-dark (\"d\")"));

    // Without an inverted or scaled image the second target cannot be judged, and that does not
    // count as a miss.
    const auto lightOnly = evaluateCodeTargets({sample()[0]});
    EXPECT_EQ(lightOnly[1].state, State::notApplicable);
    EXPECT_TRUE(allTargetsMet(lightOnly));

    std::ostringstream out;
    printCodeTargets(out, second);
    EXPECT_THAT(out.str(), HasSubstr("met     every payload zbarimg reads, we read too\n"));
    EXPECT_THAT(out.str(), HasSubstr("missed  every payload of the inverted"));
    EXPECT_THAT(out.str(), HasSubstr("\nTarget missed\n"));
    EXPECT_THAT(out.str(), Not(HasSubstr("Target met")));
}

}  // namespace
}  // namespace corvane::bench
