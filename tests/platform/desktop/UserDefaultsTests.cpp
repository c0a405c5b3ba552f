/*
 * Checks the in-memory settings store: how a stored value reads back as each type, how stored
 * values and registered defaults are layered, how the standard store is swapped for a while, and
 * that several threads can use one store. Reads return an optional, so a value that does not fit
 * the requested type is told apart from false, 0 or an empty string.
 */
#include "platform/desktop/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform::desktop {
namespace {

struct ReadingCase {
    const char* name;
    DefaultsValue stored;
    // In this and the next two fields, none means that the typed read must return nothing.
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInteger;
    std::optional<std::string> asString;
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class TypedReads : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(TypedReads, AcceptTheSpellingsASettingsFileGivesBack) {
    const auto& c = GetParam();
    InMemoryUserDefaults defaults;
    defaults.set("key", c.stored);
    EXPECT_EQ(defaults.boolValue("key"), c.asBool);
    EXPECT_EQ(defaults.integerValue("key"), c.asInteger);
    EXPECT_EQ(defaults.stringValue("key"), c.asString);
    // boolForKey() turns the missing value into false, so "fast" reads as none above but as false
    // here.
    EXPECT_EQ(defaults.boolForKey("key"), c.asBool.value_or(false));
}

// Only some values convert. 1 and 0 read as booleans but -1 and "180" do not, and a stored boolean
// has no integer or string form. Numeric text must be a number to its last character, so "180 "
// gives no integer, and neither does a value beyond 64 bits. The string read returns the text
// unchanged, and an empty text is still a value.
INSTANTIATE_TEST_SUITE_P(
    Values, TypedReads,
    ::testing::Values(ReadingCase{"True", true, true, std::nullopt, std::nullopt},
                      ReadingCase{"False", false, false, std::nullopt, std::nullopt},
                      ReadingCase{"One", std::int64_t{1}, true, 1, std::nullopt},
                      ReadingCase{"Zero", std::int64_t{0}, false, 0, std::nullopt},
                      ReadingCase{"MinusOne", std::int64_t{-1}, std::nullopt, -1, std::nullopt},
                      ReadingCase{"TrueText", std::string("true"), true, std::nullopt, "true"},
                      ReadingCase{"YesText", std::string("YES"), true, std::nullopt, "YES"},
                      ReadingCase{"FalseText", std::string("False"), false, std::nullopt, "False"},
                      ReadingCase{"NumberText", std::string("180"), std::nullopt, 180, "180"},
                      ReadingCase{"NegativeText", std::string("-1"), std::nullopt, -1, "-1"},
                      ReadingCase{"ZeroText", std::string("0"), false, 0, "0"},
                      ReadingCase{"NumberWithSpace", std::string("180 "), std::nullopt, std::nullopt, "180 "},
                      ReadingCase{"TooLarge", std::string("99999999999999999999"), std::nullopt, std::nullopt,
                                  "99999999999999999999"},
                      ReadingCase{"Words", std::string("fast"), std::nullopt, std::nullopt, "fast"},
                      ReadingCase{"Empty", std::string(), std::nullopt, std::nullopt, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(UserDefaults, StoredValuesWinOverRegisteredDefaults) {
    InMemoryUserDefaults defaults;
    EXPECT_FALSE(defaults.object("LineSettings"));
    EXPECT_FALSE(defaults.boolForKey("LineSettings"));
    defaults.registerDefaults({{"LineSettings", true}, {"ttsSpeedRate", std::int64_t{180}}});
    EXPECT_EQ(defaults.boolValue("LineSettings"), true);
    EXPECT_EQ(defaults.integerValue("ttsSpeedRate"), 180);
    defaults.set("LineSettings", false);
    EXPECT_EQ(defaults.boolValue("LineSettings"), false);
    // Removes only the stored false, so the registered true shows through again.
    defaults.removeObject("LineSettings");
    EXPECT_EQ(defaults.boolValue("LineSettings"), true);
    // Registering a key again replaces its earlier default.
    defaults.registerDefaults({{"LineSettings", false}});
    EXPECT_EQ(defaults.boolValue("LineSettings"), false);
    // Removing an unknown key has to be accepted quietly.
    defaults.removeObject("never written");
}

TEST(UserDefaults, TheStandardStoreCanBeReplaced) {
    const auto before = UserDefaults::standard();
    ASSERT_TRUE(before);
    {
        auto replacement = std::make_shared<InMemoryUserDefaults>();
        // The replacement lasts as long as this object, so it needs a name: an unnamed temporary
        // would put the old store back at once.
        ScopedStandardUserDefaults scoped(replacement);
        EXPECT_EQ(UserDefaults::standard(), replacement);
    }
    EXPECT_EQ(UserDefaults::standard(), before);
}

TEST(UserDefaults, ManyThreadsShareOneStore) {
    InMemoryUserDefaults defaults;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. The store is captured by
        // reference, which holds because the threads are joined before it goes out of scope.
        threads.emplace_back([&defaults, t] {
            const std::string key = "key" + std::to_string(t);
            for (std::int64_t i = 0; i < 500; ++i) {
                defaults.set(key, i);
                defaults.registerDefaults({{key + "-default", i}});
                // Each thread writes a key of its own, so it must read back exactly what it just
                // set, whatever the others do. A failed ASSERT leaves only this thread's function.
                ASSERT_EQ(defaults.integerValue(key), i);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Each loop's last write was 499; a lower number or none would mean a lost update.
    for (int t = 0; t < 8; ++t) EXPECT_EQ(defaults.integerValue("key" + std::to_string(t)), 499);
}

}  // namespace
}  // namespace platform::desktop
