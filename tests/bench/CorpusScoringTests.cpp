/*
 * Pins how benchmark readings are scored against the text an image shows, and how those scores
 * become verdicts on a corpus of screens. Text goes first through exact, white-space-folded and
 * special-character counts, which scoreReading gathers into ReadingFigures for one reader. An
 * ImageMeasurement holds such figures for the older, newer and command-line readers, and the
 * target evaluators turn a list of measurements into named verdicts. Most judging tests build
 * measurements by hand, so no recognition runs in them. The last test checks the stored screens
 * themselves.
 */
#include "bench/BenchmarkCase.h"
#include "bench/BenchmarkRecognition.h"
#include "bench/BenchmarkRun.h"
#include "bench/CharacterErrorRate.h"
#include "bench/CorpusTargets.h"
#include "bench/EastAsianReadings.h"
#include "bench/FolderImages.h"
#include "bench/ReadingScore.h"
#include "bench/ScreenKind.h"
#include "bench/ScreenLanguage.h"
#include "bench/SpecialCharacters.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace corvane::bench {
namespace {

using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

// Each pair is scored twice, folded and exact, so the rows show what folding forgives. In the
// second row a space became a line break and a line break became a space: two exact errors, none
// folded, over the 13 characters of "one two three".
TEST(FoldedCharacterErrors, OnlyCharactersAndWordBoundariesCount) {
    struct Row {
        std::string expected;
        std::string recognized;
        std::size_t folded;
        std::size_t exact;
        std::size_t length;  // of the folded expected text
    };
    const std::vector<Row> rows{
        {"a\nb", "a b", 0, 1, 3},                                // a line break read as a space
        {"one two\nthree", "one\ntwo three", 0, 2, 13},         // lines broken elsewhere
        {"  a \t b\n\n\n c  ", "a b c", 0, 1, 5},               // runs of white space, trimmed
        {"ab\ncd", "abcd", 1, 1, 5},                             // two words run together: the space is missing
        {"x y", "", 3, 3, 3},                                    // nothing read
        {"\"q\"", "\xE2\x80\x9Cq\xE2\x80\x9D", 2, 2, 3},         // curly for straight still costs
        {"caf\xC3\xA9 x", "cafe\nx", 1, 2, 6},                   // scalars, not bytes
    };
    for (const auto& row : rows) {
        const auto folded = foldedCharacterErrors(row.expected, row.recognized);
        EXPECT_EQ(folded.errors, row.folded) << row.expected << " / " << row.recognized;
        EXPECT_EQ(folded.expectedLength, row.length) << row.expected;
        EXPECT_EQ(characterErrors(row.expected, row.recognized).errors, row.exact) << row.expected;
    }
    // Folding turns each run of white space, CR LF and tabs included, into one space and trims
    // both ends. The result is UTF-32, so one element is one scalar.
    EXPECT_EQ(foldedText("\n a\r\n\tb \n"), U"a b");
}

struct SpecialRow {
    std::string expected;
    std::string recognized;
    SpecialKind kind;
    std::size_t expectedCount;  // of that kind
    std::size_t missed;
};

TEST(SpecialCharacterErrors, CountsExpectedSpecialCharactersNotReproducedExactly) {
    const std::vector<SpecialRow> rows{
        {"say \"hi\"", "say \xE2\x80\x9Chi\xE2\x80\x9D", SpecialKind::quote, 2, 2},  // straight read as curly
        {"it's", "it\xE2\x80\x99s", SpecialKind::quote, 1, 1},
        {"it\xE2\x80\x99s", "it\xE2\x80\x99s", SpecialKind::quote, 1, 0},
        {"\xE2\x80\xA2 item", "\xC2\xA2 item", SpecialKind::bullet, 1, 1},              // read as a cent sign
        {"\xE2\x80\xA2 item", "item", SpecialKind::bullet, 1, 1},                        // dropped
        {"a \xE2\x80\x93 b \xE2\x80\x94 c - d", "a - b - c - d", SpecialKind::dash, 3, 2},
        {"wait\xE2\x80\xA6", "wait...", SpecialKind::ellipsis, 1, 1},
        {"Corvane\xE2\x84\xA2 \xC2\xA9", "Corvane\xE2\x84\xA2 \xC2\xA9", SpecialKind::mark, 2, 0},
        {"v1.0l", "v1.01", SpecialKind::lookalike, 3, 1},                                 // l read as a one
        {"O0 I1", "OO Il", SpecialKind::lookalike, 4, 2},
        {"a 1 b", "a l b", SpecialKind::lookalike, 0, 0},                                 // a lone digit is no lookalike
        {"{x} | y", "{x} y", SpecialKind::code, 3, 1},                                    // the bar dropped
        {"a\\b `c` ~ <d> [e]", "a\\b `c` ~ <d> [e]", SpecialKind::code, 8, 0},
        // Aligned, not compared position by position: text added in front or lines joined
        // cost no special character.
        {"\"a\" and \"b\"", "noise \"a\" and \"b\"", SpecialKind::quote, 4, 0},
        {"'x'\n'y'", "'x' 'y'", SpecialKind::quote, 4, 0},
        {"\"a\" \"b\"", "", SpecialKind::quote, 4, 4},
    };
    for (const auto& row : rows) {
        const auto errors = specialCharacterErrors(row.expected, row.recognized);
        const auto kind = static_cast<std::size_t>(row.kind);
        EXPECT_EQ(errors.expected[kind], row.expectedCount) << row.expected << " / " << row.recognized;
        EXPECT_EQ(errors.missed[kind], row.missed) << row.expected << " / " << row.recognized;
        // The total over all kinds must equal the one kind's count, so a row whose text held a
        // missed character of another kind would fail here.
        EXPECT_EQ(errors.missedTotal(), row.missed) << "only that kind is special in " << row.expected;
    }
    // A line of brackets alone counts as a line too: found when a line after the last one
    // found reads the same, whatever spaces stand around it.
    constexpr auto kBracketLine = static_cast<std::size_t>(SpecialKind::bracketLine);
    // Two lines consist of brackets and punctuation alone, "}" and "];". The line "list = [" has a
    // word on it and does not count, which is why 2 are expected below.
    const std::string code = "if (a) {\n    x();\n}\nlist = [\n];";
    struct BracketLines {
        const char* recognized;
        std::size_t missed;
    };
    // Losing "}" must not cost "];" as well: the second reading misses 1, since "];" still stands
    // on its own line further down. In the last reading all brackets are present but none has a
    // line to itself, so both are missed.
    for (const auto& [recognized, missed] : std::vector<BracketLines>{
             {"if (a) {\nx();\n }\nlist = [\n];", 0},
             {"if (a) {\nx();\nlist = [\n];", 1},
             {"if (a) {\nx();\n}", 1},
             {"if (a) { x(); } list = [ ];", 2},
         }) {
        const auto errors = specialCharacterErrors(code, recognized);
        EXPECT_EQ(errors.expected[kBracketLine], 2U) << recognized;
        EXPECT_EQ(errors.missed[kBracketLine], missed) << recognized;
    }
    // The first pair expects two quotes and misses both, the second expects a bullet and a dash
    // and misses neither, so the sum is 2 missed of 4.
    auto total = specialCharacterErrors("\"a\"", "a");
    total += specialCharacterErrors("\xE2\x80\xA2 -", "\xE2\x80\xA2 -");
    EXPECT_EQ(total.expectedTotal(), 4U);
    EXPECT_EQ(total.missedTotal(), 2U);
}

// Leaves the image bytes and path empty because scoring uses the texts. Without a joined text, the
// image has no running text of its own.
BenchmarkImage imageShowing(std::string lines, std::optional<std::string> joined = std::nullopt) {
    return {"ui-test", {}, {}, std::move(lines), std::nullopt, std::move(joined)};
}

TEST(ReadingScore, FailedReadingCountsAsMissedEvenWhereNoTextIsExpected) {
    for (const std::string expected : {"", "abc\ndef"}) {
        for (bool laysOut : {true, false}) {
            ReadingFigures figures;
            figures.failed = true;
            figures.note = "failed: unreadable";
            // The reading passed in holds stale text on purpose. With failed set, the score must
            // come from the flag and not from comparing that text, so the rate is exactly 1.0
            // whatever is expected. The two layout scores are filled in when laysOut is true and
            // stay unset otherwise.
            scoreReading(figures, imageShowing(expected), {"left over from a reading before", {}, {}}, laysOut);
            EXPECT_EQ(figures.errors.rate(), 1.0) << '"' << expected << '"';
            EXPECT_EQ(figures.folded.rate(), 1.0) << '"' << expected << '"';
            // At least one error is needed even for an empty expected text, since a failure with
            // zero errors would vanish when figures are summed.
            EXPECT_GE(figures.errors.errors, 1U);
            ASSERT_EQ(figures.withLineBreaks.has_value(), laysOut);
            ASSERT_EQ(figures.joined.has_value(), laysOut);
            if (laysOut) {
                EXPECT_EQ(figures.withLineBreaks->rate(), 1.0);
                EXPECT_EQ(figures.joined->rate(), 1.0);
            }
        }
    }
    // Reading nothing where nothing is shown is right, and stays so.
    ReadingFigures empty;
    // With failed left unset, empty against empty is a perfect reading, so the rule above depends
    // on the flag and not on the empty text.
    scoreReading(empty, imageShowing(""), {"", std::string(), std::string()}, true);
    EXPECT_EQ(empty.errors.rate(), 0.0);
    EXPECT_EQ(empty.withLineBreaks->rate(), 0.0);
    // A failure weighs in the totals too: nothing else went wrong, yet the sum is not clean.
    ReadingFigures failed;
    failed.failed = true;
    scoreReading(failed, imageShowing(""), {}, false);
    // Three characters read without error would give a rate of 0. Adding the failed image's error
    // must lift it above that, although the image itself expected no characters.
    CharacterErrors total = characterErrors("abc", "abc");
    total += failed.errors;
    EXPECT_GT(total.rate(), 0.0);
}

TEST(ReadingScore, LayoutScoredAgainstTheLinesAndTheRunningText) {
    // The three texts are the plain reading, the one with line breaks kept and the one with lines
    // joined. The first two are scored against the image's lines, the third against its running
    // text.
    const ReadingTexts laidOut{"one\ntwo", "one\ntwo", "one two"};
    ReadingFigures withRunningText;
    scoreReading(withRunningText, imageShowing("one\ntwo", "one two"), laidOut, true);
    EXPECT_EQ(withRunningText.withLineBreaks->errors, 0U);
    EXPECT_EQ(withRunningText.joined->errors, 0U);

    // Without a running text of its own the lines are the running text: joining costs.
    ReadingFigures linesOnly;
    scoreReading(linesOnly, imageShowing("one\ntwo"), laidOut, true);
    // Here "one two" is compared with "one\ntwo", and the space in place of the line break is the
    // one error.
    EXPECT_EQ(linesOnly.joined->errors, 1U);
    EXPECT_EQ(linesOnly.errors.errors, 0U);
    EXPECT_EQ(linesOnly.folded.errors, 0U);

    ReadingFigures command;
    // A reader that does not lay out gets no layout scores. Its plain text still pays one exact
    // error for the lost line break, which folding forgives.
    scoreReading(command, imageShowing("one\ntwo", "one two"), {"one two", {}, {}}, false);
    EXPECT_FALSE(command.withLineBreaks);
    EXPECT_FALSE(command.joined);
    EXPECT_EQ(command.errors.errors, 1U);
    EXPECT_EQ(command.folded.errors, 0U);
}

// The whole road of an unreadable image: our readers and the command-line program fail,
// and the image that shows no text is scored as missed by all three, not as read right.
TEST(BenchmarkRun, UnreadableImageWithoutExpectedTextIsMissedByEveryReader) {
    TemporaryFolder folder;
    const std::string bytes = "this is not a PNG image";
    writeFile(folder / "broken.png", bytes);
    // The image carries the same bad content twice, as bytes in memory and as a file on disk, so
    // that readers taking either form meet it. The expected text is empty, the case where a
    // failure could pass for a correct reading.
    BenchmarkImage image{"broken", std::vector<std::uint8_t>(bytes.begin(), bytes.end()), folder / "broken.png", "",
                         std::nullopt};
    const BenchmarkRecognition recognition;
    BenchmarkRun run(recognition, 1);
    const auto measurement = run.measure(image);
    for (const ReadingFigures* figures : {&measurement.older, &measurement.newer, &measurement.command}) {
        EXPECT_TRUE(figures->failed) << figures->note;
        EXPECT_EQ(figures->errors.rate(), 1.0) << figures->note;
        EXPECT_EQ(figures->folded.rate(), 1.0) << figures->note;
    }
    EXPECT_EQ(measurement.older.withLineBreaks->rate(), 1.0);
    // The command-line reader has no layout scores even when it fails, so code using these figures
    // must check the optional first.
    EXPECT_FALSE(measurement.command.withLineBreaks);
}

TEST(ScreenKind, FirstWordOfTheImageName) {
    // A word ends at "-", "_" or ".". A name that starts with a separator has an empty first word
    // and is grouped as "(unnamed)", just like an empty name.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"qt-light-menu-x125", "qt"}, {"xterm_dejavu_dark", "xterm"}, {"pdf.prose", "pdf"},
        {"ui", "ui"},                 {"-odd", "(unnamed)"},           {"", "(unnamed)"},
        {"prose-13-dark", "prose"},
    };
    for (const auto& [name, kind] : rows) EXPECT_EQ(screenKind(name), kind) << name;
}

// An image needs a .txt file of the same name to be listed. ui-c has none, so it is reported by
// file name in withoutText and left out of images. The .joined.txt file is optional, and its text
// is kept as written, final line break included.
TEST(FolderImages, RunningTextBesideTheLinesWhereThereIsOne) {
    TemporaryFolder folder;
    writeFile(folder / "pdf-a.png", "png");
    writeFile(folder / "pdf-a.txt", "one\ntwo\n");
    writeFile(folder / "pdf-a.joined.txt", "one two\n");
    writeFile(folder / "ui-b.png", "png");
    writeFile(folder / "ui-b.txt", "b\n");
    writeFile(folder / "ui-c.png", "png");
    const auto found = readFolderImages(folder.path());
    ASSERT_EQ(found.images.size(), 2U);
    EXPECT_EQ(found.images[0].name, "pdf-a");
    EXPECT_EQ(found.images[0].joinedText, "one two\n");
    EXPECT_EQ(found.images[1].name, "ui-b");
    EXPECT_FALSE(found.images[1].joinedText);
    EXPECT_EQ(found.withoutText, std::vector<std::string>{"ui-c.png"});
}

// Measurements made up to the figure each target looks at.
ImageMeasurement measurement(const std::string& name, std::size_t ours, std::size_t theirs, double oursMs = 10,
                             double theirsMs = 100) {
    // Both of our readers get the same figures, so a verdict does not depend on which one a target
    // looks at. With 100 expected characters, the error counts read as percentages.
    ImageMeasurement m{name, std::nullopt, "", {}, {}, {}, std::nullopt};
    for (ReadingFigures* figures : {&m.older, &m.newer}) {
        figures->folded = {ours, 100};
        figures->milliseconds = oursMs;
    }
    m.command.folded = {theirs, 100};
    m.command.milliseconds = theirsMs;
    return m;
}

// Finds the first verdict whose target begins with the given words, so a start must be long enough
// to tell similar targets apart. The result refers into the vector passed in. Callers that pass a
// temporary must read the state within the same expression. An absent target throws, which ends
// the test instead of comparing a wrong verdict.
const TargetVerdict& verdictNamed(const std::vector<TargetVerdict>& verdicts, const std::string& start) {
    const auto found = std::find_if(verdicts.begin(), verdicts.end(),
                                    [&](const TargetVerdict& v) { return v.target.starts_with(start); });
    if (found == verdicts.end()) throw std::runtime_error("no target " + start);
    return *found;
}

TEST(CorpusTargets, JudgeKindsHalvesSpecialCharactersAndTimeShares) {
    using State = TargetVerdict::State;
    struct Row {
        std::vector<ImageMeasurement> measurements;
        State perKind, half, time;
    };
    // In the first row pdf has 0 errors on both sides, which still meets "below". In the second
    // the whole corpus has 2 errors against 11, under half, yet pdf alone is worse. In the third 3
    // is below 4 but more than half of it. In the last, qt-b takes 31 of 100 ms, a share of 0.31.
    // Both images together take 41 of 200 ms, or 0.205, so a target judged on the sum would
    // wrongly be met.
    const std::vector<Row> rows{
        {{measurement("qt-a", 1, 4), measurement("pdf-a", 0, 0)}, State::met, State::met, State::met},
        // qt is better overall but pdf is not: every kind has to be.
        {{measurement("qt-a", 0, 10), measurement("pdf-a", 2, 1)}, State::missed, State::met, State::met},
        {{measurement("qt-a", 3, 4)}, State::met, State::missed, State::met},
        {{measurement("qt-a", 1, 4), measurement("qt-b", 1, 4, 31, 100)}, State::met, State::met, State::missed},
    };
    for (const auto& row : rows) {
        const auto verdicts = evaluateCorpusTargets(row.measurements);
        EXPECT_EQ(verdictNamed(verdicts, "folded character error rate below").state, row.perKind);
        EXPECT_EQ(verdictNamed(verdicts, "folded character error rate at most half").state, row.half);
        EXPECT_EQ(verdictNamed(verdicts, "warm reading at most 0.3").state, row.time);
    }

    auto quotes = measurement("xterm-a", 0, 1);
    // The literal is split after \x9C because the next letter, a, is a hexadecimal digit and would
    // otherwise be taken into the escape. Our reading loses one quote and keeps the dash.
    quotes.newer.special = specialCharacterErrors("\"a\" \xE2\x80\x94 \xE2\x80\xA2", "\xE2\x80\x9C" "a\" \xE2\x80\x94 \xE2\x80\xA2");
    // The command line keeps both quotes and loses the dash. Each side thus misses one character
    // in total, and the verdict can differ only if kinds are compared separately.
    quotes.command.special = specialCharacterErrors("\"a\" \xE2\x80\x94 \xE2\x80\xA2", "\"a\" - \xE2\x80\xA2");
    EXPECT_EQ(verdictNamed(evaluateCorpusTargets({quotes}), "no quote").state, State::missed)
        << "a quote read worse than the CLI is not made up by a dash read better";
    // With identical figures on both sides the target is met: a tie is not worse.
    quotes.newer.special = quotes.command.special;
    EXPECT_EQ(verdictNamed(evaluateCorpusTargets({quotes}), "no quote").state, State::met);
    // Without measurements there are no verdicts at all, so an empty corpus cannot look like one
    // that meets its targets.
    EXPECT_TRUE(evaluateCorpusTargets({}).empty());
}

TEST(ScreenLanguage, TheKindOfScreenNamesTheLanguageAndSpacesAreFoundOnlyBetweenHanOrKana) {
    EXPECT_EQ(screenLanguage("hans-wqy-lines-light-29px").models, "chi_sim+eng");
    EXPECT_EQ(screenLanguage("hant-noto-paragraph-dark-13px").identifier, "zh-Hant");
    EXPECT_EQ(screenLanguage("ja-noto-lines-dark-14px").models, "jpn+eng");
    EXPECT_TRUE(screenLanguage("ko-nanum-lines-dark-32px").eastAsian);
    EXPECT_EQ(screenLanguage("qt-light-menu-x125").identifier, "en-US");
    // The first word must match whole: "japanese" merely begins with "ja".
    EXPECT_FALSE(screenLanguage("japanese-looking").eastAsian);

    // White space counts when the characters on both sides are Han or kana, and a tab counts like
    // a space. Line breaks, Korean word spaces and gaps next to Latin letters or punctuation are
    // legitimate and must not be reported.
    const std::vector<std::pair<std::string, bool>> rows{
        {"東京 都 の 天気", true},       {"東京都の\n天気は晴れ", false}, {"カタ\tカナ", true},
        {"設定 Corvane 2.0 を保存", false}, {"오늘 날씨가 좋습니다", false},   {"好 ,。", false},
        {"plain English text", false},
    };
    for (const auto& [text, spaced] : rows) EXPECT_EQ(spacedBetweenHanOrKana(text), spaced) << text;
}

TEST(EastAsianReadings, JudgeSpacesTheBestCommandLineLayoutAndKoreanWithoutText) {
    using State = TargetVerdict::State;
    const auto eastAsian = [](const std::string& name, const std::string& text, std::size_t ours, std::size_t auto_,
                              std::size_t singleBlock) {
        // The text has to be set before the copy to analyzer below, so that both hold it. The
        // single-block figures start as a copy of the automatic layout's and then get their own
        // error count.
        auto m = measurement(name, ours, auto_);
        m.newer.text = text;
        m.analyzer = m.newer;
        m.commandSingleBlock = m.command;
        m.commandSingleBlock->folded = {singleBlock, 100};
        return m;
    };
    struct Row {
        std::vector<ImageMeasurement> measurements;
        State spaces, best, korean;
    };
    // In the first row ja-a has 1 error against 5 and 1, equal to the better layout, and the
    // spaces in the Korean text are not held against it. In the second, 2 errors beat the
    // automatic layout's 5 but not the single block's 1. An empty Korean reading fails its own
    // target even with no errors counted. A target without images of its kind is notApplicable,
    // not met.
    const std::vector<Row> rows{
        {{eastAsian("ja-a", "東京都", 1, 5, 1), eastAsian("ko-a", "오늘 날씨", 0, 9, 0)}, State::met, State::met,
         State::met},
        // At most the better of the two layouts, not of the automatic one alone.
        {{eastAsian("hans-a", "东京 都", 2, 5, 1)}, State::missed, State::missed, State::notApplicable},
        {{eastAsian("ko-a", "", 0, 0, 0)}, State::notApplicable, State::met, State::missed},
        {{measurement("qt-a", 1, 4)}, State::notApplicable, State::notApplicable, State::notApplicable},
    };
    for (const auto& row : rows) {
        const auto verdicts = evaluateEastAsianTargets(row.measurements);
        EXPECT_EQ(verdictNamed(verdicts, "no space between").state, row.spaces);
        EXPECT_EQ(verdictNamed(verdicts, "folded error at most").state, row.best);
        EXPECT_EQ(verdictNamed(verdicts, "no Korean image").state, row.korean);
    }
}

// Words of the expected text: a terminal's reading must keep those either of the command
// line's layouts reads; a cut line's must hold none that are not there.
TEST(CorpusTargets, JudgeTerminalWordsAgainstBothCommandLayoutsAndCutLinesAgainstTheTruth) {
    using State = TargetVerdict::State;
    const auto reading = [](const std::string& name, const std::string& expected, const std::string& ours,
                            const std::string& command, std::optional<std::string> block, std::size_t oursErrors = 0,
                            std::size_t theirErrors = 1) {
        // Words and error counts are set independently, so a row can miss one target and meet the
        // other. Both command-line layouts get the same error count when there is a single-block
        // reading.
        auto m = measurement(name, oursErrors, theirErrors);
        m.expectedText = expected;
        m.older.text = m.newer.text = ours;
        m.command.text = command;
        if (block) {
            m.commandSingleBlock = ReadingFigures{};
            m.commandSingleBlock->text = *block;
            m.commandSingleBlock->folded = {theirErrors, 100};
        }
        return m;
    };
    const std::string listing = "-rw-r--r-- 1 root 14439 May 17 2024 notes";
    struct Row {
        const char* name;
        std::vector<ImageMeasurement> measurements;
        State words, rate;
    };
    // The second row drops 14439, which the single block reads, so a word is lost although the
    // error rate is better. In the third nobody reads "two", and it is not held against us. The
    // last row keeps all words but ties at 1 error against 1, and a tie does not meet the rate
    // target.
    const std::vector<Row> terminals{
        {"every column kept", {reading("columns-ls", listing, listing, "-rw-r--r-- root May notes", listing)},
         State::met, State::met},
        {"a size the single block reads is dropped",
         {reading("columns-ls", listing, "-rw-r--r-- 1 root May 17 2024 notes", "-rw-r--r-- root", listing)},
         State::missed, State::met},
        {"a word neither layout reads may be missed too",
         {reading("xterm-a", "one two", "one", "one", std::string("one"))}, State::met, State::met},
        {"no better than the better layout", {reading("columns-df", listing, listing, "", listing, 1, 1)},
         State::met, State::missed},
    };
    for (const auto& [name, measurements, words, rate] : terminals) {
        SCOPED_TRACE(name);
        const auto verdicts = evaluateCorpusTargets(measurements);
        EXPECT_EQ(verdictNamed(verdicts, "terminals: no word dropped").state, words);
        EXPECT_EQ(verdictNamed(verdicts, "terminals: folded error").state, rate);
    }
    const std::string whole = "The whole line\nAnother one";
    // The uncut page expects the extra line and has 1 error in 100. That count is the bar for the
    // cut pages compared with it.
    const auto uncut = reading("cut-none-light", "Cut line\n" + whole, "Cut line\n" + whole, "", std::nullopt, 1);
    // "Cnt" and "lime" are not in the expected text, so they miss the word target even with no
    // errors counted. "whale" is excused because the uncut page is misread the same way. For the
    // rate, 1 error against the uncut page's 1 passes and 2 against 1 does not. Without an uncut
    // page the rate target counts as missed, so a lost reference image shows up.
    const std::vector<Row> cut{
        {"the cut line left out", {uncut, reading("cut-top-50-light", whole, whole, "", std::nullopt)}, State::met,
         State::met},
        {"pieces of the cut line read as words",
         {uncut, reading("cut-top-50-light", whole, "Cnt lime\n" + whole, "", std::nullopt)}, State::missed,
         State::met},
        {"a whole line's word misread as on the uncut page",
         {reading("cut-none-light", "Cut line\n" + whole, "Cut line\nThe whale line\nAnother one", "",
                  std::nullopt, 1),
          reading("cut-top-50-light", whole, "The whale line\nAnother one", "", std::nullopt, 1)},
         State::met, State::met},
        {"the whole lines read worse than uncut",
         {uncut, reading("cut-bottom-30-light", whole, whole, "", std::nullopt, 2)}, State::met, State::missed},
        {"no uncut page to compare with", {reading("cut-top-30-dark", whole, whole, "", std::nullopt)}, State::met,
         State::missed},
    };
    for (const auto& [name, measurements, words, rate] : cut) {
        SCOPED_TRACE(name);
        const auto verdicts = evaluateCorpusTargets(measurements);
        EXPECT_EQ(verdictNamed(verdicts, "cut lines: no word read").state, words);
        EXPECT_EQ(verdictNamed(verdicts, "cut lines: the whole lines").state, rate);
    }
    // Unlike the East Asian targets, which report notApplicable, the terminal verdicts are absent
    // when no terminal screen was measured. The throw from verdictNamed shows that.
    EXPECT_THROW(verdictNamed(evaluateCorpusTargets({measurement("qt-a", 0, 1)}), "terminals"), std::runtime_error);
}

// The corpus kept in the repository: every screen has its text, every kind of screen and
// every kind of special character is there, so the figures measure what they say.
TEST(ScreenCorpus, EveryScreenHasItsTextAndEveryKindIsCovered) {
    const auto folder = bundledCasesFile().parent_path().parent_path() / "screens";
    const auto corpus = readFolderImages(folder);
    EXPECT_TRUE(corpus.withoutText.empty());
    // Stops the test here when the folder is empty or was not found as expected, since the loop
    // below would then check nothing.
    ASSERT_GE(corpus.images.size(), 24U);
    std::set<std::string> kinds;
    SpecialCharacterErrors specials;
    for (const auto& image : corpus.images) {
        kinds.insert(screenKind(image.name));
        EXPECT_FALSE(normalizedText(image.expectedText).empty()) << image.name;
        // Guards the iterator arithmetic on the next line. A PNG file begins with an 8-byte
        // signature whose second to fourth bytes spell "PNG".
        ASSERT_GE(image.png.size(), 8U) << image.name;
        EXPECT_EQ(std::string(image.png.begin() + 1, image.png.begin() + 4), "PNG") << image.name;
        if (image.joinedText) {
            // The running text may differ from the lines in white space alone. Any other
            // difference would score the same reading against two different truths.
            EXPECT_EQ(foldedText(*image.joinedText), foldedText(image.expectedText)) << image.name;
        }
        // Comparing a text with itself counts its special characters and must miss none, which
        // also checks the counting on real screens.
        specials += specialCharacterErrors(image.expectedText, image.expectedText);
    }
    // The sets must be equal, so adding a screen of a new kind, or removing the last one of a
    // kind, means changing this list.
    EXPECT_EQ(kinds, (std::set<std::string>{"code", "columns", "cut", "desktop", "hans", "hant", "ids", "ja", "ko", "lcd",
                                            "pdf", "qt", "ui", "web", "xterm"}));
    for (std::size_t kind = 0; kind < kSpecialKinds; ++kind) {
        EXPECT_GT(specials.expected[kind], 0U) << specialKindName(static_cast<SpecialKind>(kind));
    }
    EXPECT_EQ(specials.missedTotal(), 0U);
}

}  // namespace
}  // namespace corvane::bench
