#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "platform/desktop/HUDWindowController.h"
#include "tests/support/HUDFixtures.h"
#include "tests/support/TextRoom.h"

#include <gtest/gtest.h>

namespace corvane::pipeline {
namespace {

using namespace std::chrono_literals;

struct Notice {
    const char* label;
    const char* emoji;
};

// Every standard notice the program shows, the toggles with the wider of their two words.
constexpr Notice kNotices[] = {
    {"Copied to Clipboard", "👍"},     {"Failed", "👎"},
    {"Canceled", "❌"},                {"No Text Detected", "🚫"},
    {"No Data Detected", "🚫"},        {"No QR/Bar Code Detected", "🚫"},
    {"Clipboard Cleared", "🗑"},        {"Keep Line Breaks", "OFF"},
    {"Additive Clipboard", "OFF"},     {"Text To Speech", "OFF"},
};

class NoticeTexts : public test::HUDTest, public ::testing::WithParamInterface<double> {
protected:
    static void showEveryNotice() {
        for (const auto& notice : kNotices) {
            SCOPED_TRACE(notice.label);
            platform::desktop::HUDWindowController controller(
                standardHUDOptions(QString::fromUtf8(notice.label), QString::fromUtf8(notice.emoji), 180),
                QRect(0, 0, 1440, 900));
            controller.show(10s);
            test::processEventsUntil([] { return false; }, 10ms);
            EXPECT_EQ(test::textsWantingRoom(*controller.window()), "");
            controller.close();
        }
    }
};

// A desktop font larger than the one the sizes were drawn for, or a wider one (DejaVu Sans,
// the default of many desktops), still shows every letter: the notice grows where its text
// needs more room.
TEST_P(NoticeTexts, AreWholeInTheDesktopsFont) {
    for (const char* family : {static_cast<const char*>(nullptr), "DejaVu Sans"}) {
        SCOPED_TRACE(family != nullptr ? family : "the desktop's font");
        const test::ScaledDesktopFont font(GetParam(), family);
        showEveryNotice();
    }
}

INSTANTIATE_TEST_SUITE_P(FontScales, NoticeTexts, ::testing::ValuesIn(test::kFontScales), test::FontScaleName{});

}  // namespace
}  // namespace corvane::pipeline
