/*
 * Checks what a log entry keeps and how it is shown: a capture receives the segments with their
 * private marks, and the private text is masked when the entry is rendered. Logger::forCategory
 * takes its subsystem from the bundle identifier, which a test replaces for the length of a scope.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Log, CapturedEntriesKeepTheirPrivateMarksAndAreRedactedForTheJournal) {
    LogCapture capture;
    Logger logger("app.corvane.Test", "WarmUp");
    logger.error({"Recognition failed: incident ", "ABC", " detail ", privateValue("secret text")});

    auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1U);
    const auto& entry = entries.front();
    EXPECT_EQ(entry.subsystem, "app.corvane.Test");
    EXPECT_EQ(entry.category, "WarmUp");
    EXPECT_EQ(entry.level, LogLevel::error);
    ASSERT_EQ(entry.segments.size(), 4U);
    EXPECT_FALSE(entry.segments[1].isPrivate);
    EXPECT_TRUE(entry.segments[3].isPrivate);
    // The captured segment still holds the real text; its mark is what makes redacted() put
    // <private> in its place.
    EXPECT_EQ(entry.segments[3].text, "secret text");
    EXPECT_EQ(entry.redacted(), "Recognition failed: incident ABC detail <private>");
}

TEST(Log, SubsystemIsTheBundleIdentifierOrCorvane) {
    {
        ScopedBundleOverride bundle({"org.example.Reader", "1.0"});
        EXPECT_EQ(Logger::forCategory("RecognitionCache").subsystem(), "org.example.Reader");
    }
    // A missing identifier and an empty one must both lead to the same fallback.
    for (auto identifier : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ScopedBundleOverride bundle({identifier, "1.0"});
        auto logger = Logger::forCategory("ApplicationRestart");
        EXPECT_EQ(logger.subsystem(), "Corvane");
        EXPECT_EQ(logger.category(), "ApplicationRestart");
    }
}

TEST(Log, WritesToTheJournalWithoutACapture) {
    // Whether or not a journal runs here, logging must neither fail nor block.
    Logger("app.corvane.Test", "Test").debug({"journal smoke entry ", privateValue("x")});
    SUCCEED();
}

}  // namespace
}  // namespace platform
