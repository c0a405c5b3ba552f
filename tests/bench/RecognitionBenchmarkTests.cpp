/*
 * Checks the benchmark's own fixtures and the recognition they measure. Cases are read from a
 * tab-separated file, rendered to images, read through both request kinds and scored by character
 * error rate against a limit for their pixel size. The other tests pin the parts this relies on:
 * the range of bundled cases, column order in the expected text, the normalization before scoring,
 * and the errors for malformed case files.
 */
#include "bench/BenchmarkCase.h"
#include "bench/BenchmarkRecognition.h"
#include "bench/CharacterErrorRate.h"
#include "bench/FixtureRendering.h"
#include "bench/ImageMeasurement.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace corvane::bench {
namespace {

using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

// The case file is read on the first call and kept for later ones, while the caller gets its own
// copy of the case. An unknown id throws with the id in the message, so a renamed fixture is easy
// to trace.
BenchmarkCase bundledCase(const std::string& id) {
    static const auto cases = readBenchmarkCases(bundledCasesFile());
    const auto found = std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.id == id; });
    if (found == cases.end()) throw std::runtime_error("no case " + id + " in the bundled cases");
    return *found;
}

// The readings the benchmark reports on, for a few of its own fixtures at the sizes where
// the target is strictest: both request kinds through the recovery entry, line order
// included (the two-column fixture reads its left column first).
TEST(RecognitionBenchmark, BundledFixturesReadWithinTheTargetThroughBothRequests) {
    const BenchmarkRecognition recognition;
    for (const auto* id : {"prose-13-dark", "code-13-light", "url-16-dark", "digits-13-light", "columns-13-light"}) {
        const auto image = renderFixture(bundledCase(id));
        // The limit depends on the size the text was rendered at, so a fixture without one cannot
        // be judged.
        ASSERT_TRUE(image.pixelSize);
        for (auto kind : {RequestKind::older, RequestKind::newer}) {
            const auto reading = recognition.read(kind, image.png);
            const auto errors = characterErrors(image.expectedText, reading.text);
            EXPECT_LE(errors.rate(), characterErrorRateLimit(image.pixelSize))
                << id << (kind == RequestKind::older ? " (older request)" : " (newer request)") << " read:\n"
                << reading.text;
            // Checked apart from the text, since a reading could come close enough to the expected
            // text and still report another outcome.
            EXPECT_EQ(reading.outcome, "succeeded") << id;
        }
    }
}

TEST(RecognitionBenchmark, BundledCasesCoverEveryKindSizeAndTheme) {
    const auto cases = readBenchmarkCases(bundledCasesFile());
    // A set of combinations, so several cases may share kind, size and theme. The loops below ask
    // for 5 kinds, 3 sizes and 2 themes, 30 combinations in all, while ids must be unique because
    // cases are looked up by them.
    std::set<std::tuple<std::string, int, Theme>> covered;
    std::set<std::string> ids;
    for (const auto& benchmarkCase : cases) {
        covered.emplace(benchmarkCase.kind, benchmarkCase.pixelSize, benchmarkCase.theme);
        EXPECT_TRUE(ids.insert(benchmarkCase.id).second) << "id used twice: " << benchmarkCase.id;
        // A case that names a font without a file would otherwise fail only once it is rendered.
        EXPECT_NO_THROW(fontFile(benchmarkCase.font)) << benchmarkCase.id;
    }
    for (const auto* kind : {"prose", "code", "ui", "url", "digits"}) {
        for (int size : {11, 13, 16}) {
            for (auto theme : {Theme::light, Theme::dark}) {
                EXPECT_EQ(covered.count({kind, size, theme}), 1U) << kind << " " << size;
            }
        }
    }
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [](const auto& c) { return c.kind == "columns"; }));
}

TEST(RecognitionBenchmark, ColumnsFixtureExpectsTheLeftColumnFirst) {
    // In a columns case a tab separates the columns and a line break the rows. The expected text
    // runs down each column in turn, so "one\tthree" and "two\tfour" become one, two, three, four.
    BenchmarkCase columns{"columns", "columns", "DejaVu Sans", 13, Theme::light, "one\tthree\ntwo\tfour"};
    const auto image = renderFixture(columns);
    EXPECT_EQ(image.expectedText, "one\ntwo\nthree\nfour");
    EXPECT_EQ(image.pixelSize, 13);
    EXPECT_FALSE(image.png.empty());
}

TEST(CharacterErrorRate, ComparesNormalizedTextScalarByScalar) {
    struct Row {
        std::string expected;
        std::string recognized;
        std::size_t errors;
        std::size_t length;
    };
    const std::vector<Row> rows{
        {"a  b\n\n  c ", "a b\nc", 0, 5},              // white space and empty lines normalized on both sides
        {"a b\nc", " a\tb \r\n\n c", 0, 5},           // tabs, CR LF and indentation too
        {"kitten", "sitting", 3, 6},                   // two substitutions and an insertion
        {"abc", "", 3, 3},                             // nothing read: every character missed
        {"a\nb", "a b", 1, 3},                         // a line break read as a space is one error
        {"caf\xC3\xA9", "cafe", 1, 4},                 // counted in scalars, not bytes
        {"\xE2\x80\x99", "'", 1, 1},                   // a curly apostrophe is not a straight one
    };
    for (const auto& row : rows) {
        const auto errors = characterErrors(row.expected, row.recognized);
        EXPECT_EQ(errors.errors, row.errors) << row.expected << " / " << row.recognized;
        EXPECT_EQ(errors.expectedLength, row.length) << row.expected;
    }
    EXPECT_EQ(characterErrors("", "").rate(), 0.0);
    // With nothing expected there is no length to divide by, so any text read gives a rate of 1.0
    // and none gives 0.
    EXPECT_EQ(characterErrors("", "x").rate(), 1.0);
    CharacterErrors total = characterErrors("abcd", "abce");
    total += characterErrors("efghijkl", "efghijkl");
    // Sums add errors and lengths before dividing: 1 error over 4 + 8 characters is 1/12.
    // Averaging the two rates, 1/4 and 0, would give 1/8 and let short texts weigh too much.
    EXPECT_DOUBLE_EQ(total.rate(), 1.0 / 12);
}

TEST(BenchmarkCases, EscapesAndMalformedRows) {
    // A doubled backslash becomes one and the n after it stays a letter. Unknown escapes and a
    // lone backslash at the end are kept as they are.
    EXPECT_EQ(unescapedText(R"(one\ntwo\tthree\\n\q)"), "one\ntwo\tthree\\n\\q");
    EXPECT_EQ(unescapedText(R"(end\)"), "end\\");

    TemporaryFolder folder;
    const std::string header = "# comment\n\nid\tkind\tfont\tsize\ttheme\ttext\n";
    // The row ends in CR LF, and the CR must not end up in the text field. The text holds a
    // written-out \n, which reading turns into a line break.
    writeFile(folder / "good.tsv", header + "a\tprose\tDejaVu Sans\t11\tdark\tx\\ny\r\n");
    const auto cases = readBenchmarkCases(folder / "good.tsv");
    ASSERT_EQ(cases.size(), 1U);
    EXPECT_EQ(cases[0].pixelSize, 11);
    EXPECT_EQ(cases[0].theme, Theme::dark);
    EXPECT_EQ(cases[0].text, "x\ny");

    // Each row breaks one rule: five fields instead of six, a size with trailing letters, an
    // unknown theme and an empty id.
    const std::vector<std::pair<std::string, std::string>> malformed{
        {"a\tprose\tDejaVu Sans\t11\tdark\n", "tsv:4: expected 6"},
        {"a\tprose\tDejaVu Sans\t11px\tdark\tx\n", "tsv:4: size"},
        {"a\tprose\tDejaVu Sans\t11\tdim\tx\n", "tsv:4: theme"},
        {"\tprose\tDejaVu Sans\t11\tdark\tx\n", "tsv:4: empty id"},
    };
    for (const auto& [row, message] : malformed) {
        writeFile(folder / "bad.tsv", header + row);
        // The exception is caught by hand because its message is checked too: it must name the
        // file, the line and the problem.
        try {
            readBenchmarkCases(folder / "bad.tsv");
            ADD_FAILURE() << "accepted " << row;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // Without the line of column names the first row is refused, not silently taken as a header. A
    // file that does not exist throws as well, so neither passes for an empty list of cases.
    writeFile(folder / "headless.tsv", "a\tprose\tDejaVu Sans\t11\tdark\tx\n");
    EXPECT_THROW(readBenchmarkCases(folder / "headless.tsv"), std::runtime_error);
    EXPECT_THROW(readBenchmarkCases(folder / "missing.tsv"), std::runtime_error);
}

}  // namespace
}  // namespace corvane::bench
