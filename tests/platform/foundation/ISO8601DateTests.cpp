#include "platform/foundation/ISO8601Date.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono;

TEST(ISO8601Date, WritesUTCToWholeSeconds) {
    const std::pair<Date, const char*> cases[] = {
        {Date{}, "1970-01-01T00:00:00Z"},
        {sys_days{year{2024} / May / 1} + hours{9} + minutes{30} + milliseconds{999}, "2024-05-01T09:30:00Z"},
        {sys_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{59}, "2024-02-29T23:59:59Z"},
        // Before the epoch a fraction still belongs to the earlier second.
        {Date{} - milliseconds{500}, "1969-12-31T23:59:59Z"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(iso8601String(date), text);
}

}  // namespace
}  // namespace platform
