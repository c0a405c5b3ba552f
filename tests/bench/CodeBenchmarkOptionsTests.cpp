/*
 * Checks how the code benchmark's command line is read: the defaults, a full set of options with a
 * folder, and the arguments that must be refused with std::invalid_argument.
 */
#include "bench/CodeBenchmarkOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::bench {
namespace {

TEST(CodeBenchmarkOptions, ReadsTheCommandLine) {
    const auto defaults = parseCodeBenchmarkOptions({});
    EXPECT_EQ(defaults.timedReadings, 1);
    // The folder and the save path are optional, so this asks whether they are present, not what
    // they hold.
    EXPECT_FALSE(defaults.folder || defaults.save || defaults.help);

    const auto given = parseCodeBenchmarkOptions({"--repeat", "5", "--save", "/tmp/drawn", "/tmp/codes"});
    EXPECT_EQ(given.timedReadings, 5);
    EXPECT_EQ(given.save, "/tmp/drawn");
    EXPECT_EQ(given.folder, "/tmp/codes");
    EXPECT_TRUE(parseCodeBenchmarkOptions({"-h"}).help);

    // The value 5x shows that the whole text must be a number, not just its first digits. A second
    // folder is refused because only one is taken.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
        {{"--repeat"}, "--repeat needs a value"},
        {{"--repeat", "0"}, "from 1 to 1000, not 0"},
        {{"--repeat", "5x"}, "not 5x"},
        {{"--cases", "x.tsv"}, "unexpected argument --cases"},
        {{"one", "two"}, "unexpected argument two"},
    };
    for (const auto& [arguments, message] : refused) {
        try {
            parseCodeBenchmarkOptions(arguments);
            ADD_FAILURE() << "accepted " << arguments.front();
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(message));
        }
    }
}

}  // namespace
}  // namespace corvane::bench
