/*
 * Checks the processor brand read from a cpuinfo-style file that the test writes itself, and the
 * display counts, which come from whatever source was registered last.
 */
#include "platform/foundation/SystemInformation.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

TEST(SystemInformation, ReadsTheProcessorBrandFromCpuinfo) {
    TemporaryFolder folder;
    // The first matching line wins, so the second processor's "Other" is not seen. Keys match
    // whole and by case: "Processor" gives a brand, "processor" does not. An empty value reads as
    // "", not as no value.
    struct Case {
        std::string contents;
        std::optional<std::string> expected;
    } cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
         "processor\t: 1\nmodel name\t: Other\n",
         "Intel(R) Xeon(R) CPU @ 2.20GHz"},
        {"Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n", "ARMv7 Processor rev 4 (v7l)"},
        {"processor\t: 0\nBogoMIPS\t: 50.00\n", std::nullopt},
        {"model name:\n", ""},
        {"model names\t: not this one\n", std::nullopt},
    };
    for (const auto& c : cases) {
        writeFile(folder / "cpuinfo", c.contents);
        EXPECT_EQ(readCpuBrand(folder / "cpuinfo"), c.expected) << c.contents;
    }
    EXPECT_EQ(readCpuBrand(folder / "missing"), std::nullopt);
}

TEST(SystemInformation, DisplayCountsComeFromTheRegisteredSource) {
    struct TwoDisplays : DisplayCounts {
        std::optional<std::uint32_t> onlineDisplayCount() const override { return 2; }
        std::optional<std::uint32_t> activeDisplayCount() const override { return 1; }
    };
    EXPECT_EQ(displayCounts(), nullptr);
    setDisplayCounts(std::make_shared<TwoDisplays>());
    ASSERT_NE(displayCounts(), nullptr);
    EXPECT_EQ(displayCounts()->onlineDisplayCount(), 2U);
    // The registration outlives the test, so it is undone here: the first expectation needs to
    // start with no source.
    setDisplayCounts(nullptr);
}

}  // namespace
}  // namespace platform
