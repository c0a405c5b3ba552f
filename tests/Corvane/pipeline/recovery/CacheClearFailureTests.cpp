/*
 * Checks the alert shown when the recognition cache could not be cleared, and the second alert
 * that follows when the cache folder cannot be opened either. A test first arranges the folder and
 * scripts the answer, then calls presentCacheClearFailure() and reads back what the fake desktop
 * recorded: the alerts in order and the URLs opened. The answer has to be scripted before the
 * call, because the alert is answered during it. The parameterized suite holds one expectation
 * against several ways in which the folder can be unusable.
 */
#include "Corvane/pipeline/recovery/CacheClearFailure.h"

#include "platform/desktop/Workspace.h"
#include "tests/Corvane/pipeline/recovery/FailureAlertFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <filesystem>
#include <functional>

namespace corvane::pipeline::TextRecognition {
namespace {

namespace fs = std::filesystem;
using namespace corvane::test;
using platform::desktop::alertClosedReturn;
using platform::desktop::alertFirstButtonReturn;
using platform::desktop::alertSecondButtonReturn;

const QString cannotClear = QStringLiteral("Couldn’t Clear Recognition Cache");
const QString cannotOpen = QStringLiteral("Couldn’t Open Cache Folder");

class CacheClearFailure : public FailureAlertTest {
protected:
    QUrl folderURL() const { return QUrl::fromLocalFile(QString::fromStdString(cacheFolder().string())); }
};

TEST_F(CacheClearFailure, ExplainsHowToClearTheCacheByHand) {
    // The second button is Continue. The folder is not created here, so the first button would
    // bring up a second alert and break the count of one below.
    desktop_.alerts->responses = {alertSecondButtonReturn};
    presentCacheClearFailure();
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    const auto& alert = desktop_.alerts->shown.front();
    EXPECT_EQ(alert.messageText, cannotClear);
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("To clear it manually, open the cache folder in Finder, quit Corvane, delete everything "
                             "inside the folder, then reopen Corvane."));
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Show Cache in Finder"), QStringLiteral("Continue")}));
    EXPECT_FALSE(alert.stayOpenButton.has_value());
}

TEST_F(CacheClearFailure, ContinueOrClosingOpensNothing) {
    // The folder exists here, so an empty list of opened URLs comes from the answer and not from a
    // folder that could not be found.
    fs::create_directories(cacheFolder());
    for (const auto response : {alertSecondButtonReturn, alertClosedReturn}) {
        desktop_.alerts->responses = {response};
        presentCacheClearFailure();
    }
    // Alerts add up over both passes: one for Continue, one for closing, and no follow-up alert
    // after either.
    EXPECT_EQ(alertMessages(), (QStringList{cannotClear, cannotClear}));
    EXPECT_TRUE(desktop_.workspace->opened.isEmpty());
}

TEST_F(CacheClearFailure, ShowCacheOpensTheCacheFolder) {
    fs::create_directories(cacheFolder());
    desktop_.alerts->responses = {alertFirstButtonReturn};
    presentCacheClearFailure();
    EXPECT_EQ(desktop_.workspace->opened, QList<QUrl>{folderURL()});
    EXPECT_EQ(alertMessages(), QStringList{cannotClear});
}

// A file manager that will not come up.
class RefusingWorkspace final : public platform::desktop::Workspace {
public:
    bool openURL(const QUrl&) override { return false; }
    void openSystemSettingsPane(const QString&) override {}
};

struct FolderCase {
    const char* name;
    std::function<void(const fs::path& folder)> arrange;  // may install other services
    bool refusingFileManager = false;
    bool withoutBundleIdentifier = false;
};

void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }

class CacheFolderTrouble : public CacheClearFailure, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(CacheFolderTrouble, SaysTheFolderCouldNotBeOpened) {
    const auto& row = GetParam();
    row.arrange(cacheFolder());
    // A copy with at most the workspace swapped: the alerts stay the fake that desktop_ points to,
    // so the checks below still see them.
    auto services = platform::desktop::Desktop::services();
    if (row.refusingFileManager) services.workspace = std::make_shared<RefusingWorkspace>();
    platform::desktop::ScopedDesktop installed(services);
    // Declared outside the if so that the override lasts through the call under test.
    std::optional<platform::ScopedBundleOverride> bundle;
    if (row.withoutBundleIdentifier) bundle.emplace(platform::BundleInfo{std::nullopt, "1.0"});

    // Two alerts follow but one answer is scripted: it presses Show Cache in Finder. The second
    // alert has just an OK button, and no check here depends on its answer.
    desktop_.alerts->responses = {alertFirstButtonReturn};
    presentCacheClearFailure();

    EXPECT_TRUE(desktop_.workspace->opened.isEmpty());
    ASSERT_EQ(alertMessages(), (QStringList{cannotClear, cannotOpen}));
    const auto& alert = desktop_.alerts->shown.back();
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("The recognition cache folder could not be found or opened. Please contact Corvane "
                             "support and include your copied diagnostics."));
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("OK")});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CacheFolderTrouble,
    ::testing::Values(
        FolderCase{"NoFolder", [](const fs::path&) {}},
        FolderCase{"AFileInItsPlace",
                   [](const fs::path& folder) { writeFile(folder, "not a folder"); }},
        FolderCase{"ALinkInItsPlace",
                   [](const fs::path& folder) {
                       fs::create_directories(folder.parent_path() / "elsewhere");
                       // The link leads to a real directory, so a check that follows links would
                       // accept it; the link is expected to be turned down all the same.
                       fs::create_directory_symlink(folder.parent_path() / "elsewhere", folder);
                   }},
        FolderCase{"NoBundleIdentifierToNameIt", [](const fs::path& folder) { fs::create_directories(folder); }, false,
                   true},
        FolderCase{"TheFileManagerRefuses", [](const fs::path& folder) { fs::create_directories(folder); }, true}),
    CaseName{});

}  // namespace
}  // namespace corvane::pipeline::TextRecognition
