/*
 * Checks the name derived from a library version and a folder of models: it stays equal while the
 * models do, changes with a model's name, size or time, and is absent when the version or the
 * models are. The fixture rebuilds its small folder for each test, and the last test sets the
 * installed models against a folder of its own.
 */
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/TesseractIdentity.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

namespace platform::vision {
namespace {

namespace fs = std::filesystem;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

// A models folder of small stand-in files: the identity reads names, sizes and times only.
class TesseractIdentityTest : public testing::Test {
protected:
    // The empty "configs" folder and the font do double duty: later they stand for a folder
    // without models and for a path that is no folder.
    void SetUp() override {
        writeFile(folder / "eng.traineddata", "english");
        writeFile(folder / "deu.traineddata", "german");
        writeFile(folder / "pdf.ttf", "not a model");
        fs::create_directory(folder / "configs");
    }

    // Reads the folder anew at each call, so a test can change files and compare the names before
    // and after.
    std::optional<std::string> identity() const { return tesseractIdentity("5.3.0", folder.path()); }

    TemporaryFolder folder;
};

TEST_F(TesseractIdentityTest, NamesTheVersionAndAHashOfTheModels) {
    const auto name = identity();
    ASSERT_TRUE(name);
    EXPECT_TRUE(std::regex_match(*name, std::regex("tesseract-5\\.3\\.0-[0-9a-f]{16}"))) << *name;
    EXPECT_EQ(identity(), name) << "the same models give the same name every time";
}

TEST_F(TesseractIdentityTest, ChangesWhenAModelIsAddedRemovedOrReplaced) {
    const auto before = identity();
    struct Change {
        const char* name;
        void (*apply)(const fs::path& folder);
    } changes[] = {
        {"added", [](const fs::path& f) { writeFile(f / "fra.traineddata", "french"); }},
        {"removed", [](const fs::path& f) { fs::remove(f / "deu.traineddata"); }},
        {"renamed", [](const fs::path& f) { fs::rename(f / "deu.traineddata", f / "ger.traineddata"); }},
        {"resized", [](const fs::path& f) { writeFile(f / "eng.traineddata", "english, newer and longer"); }},
        {"retouched", [](const fs::path& f) {
             fs::last_write_time(f / "eng.traineddata",
                                 fs::last_write_time(f / "eng.traineddata") - std::chrono::hours(24));
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Each change gets its own copy, so the changes do not add up: "renamed" still finds the
        // German model that "removed" deleted.
        TemporaryFolder copy;
        fs::copy(folder.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // A plain copy need not keep modification times, and the name depends on them; without
        // this loop the baseline check below could fail before a change is applied.
        for (const auto& item : fs::directory_iterator(folder.path())) {
            fs::last_write_time(copy / item.path().filename(), fs::last_write_time(item.path()));
        }
        ASSERT_EQ(tesseractIdentity("5.3.0", copy.path()), before) << "copying with the times kept names the same";
        change.apply(copy.path());
        EXPECT_NE(tesseractIdentity("5.3.0", copy.path()), before);
    }
    // This goes into the original folder, which the loop only read, so the first name still
    // applies.
    writeFile(folder / "notes.txt", "other files do not count");
    EXPECT_EQ(identity(), before);
}

TEST_F(TesseractIdentityTest, AnotherVersionIsAnotherNameAndItsOddCharactersAreReplaced) {
    EXPECT_NE(tesseractIdentity("5.3.1", folder.path()), identity());
    // The space, the slash and the plus sign each become an underscore while the dots stay, which
    // keeps the name usable as one path component.
    const auto name = tesseractIdentity("5.4.0 rc/1+git", folder.path());
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->starts_with("tesseract-5.4.0_rc_1_git-")) << *name;
}

TEST_F(TesseractIdentityTest, IsNoneWithoutAVersionOrWithoutModels) {
    // In order: no version, a folder that does not exist, a folder without models, and a path that
    // is a file. Each gives an empty result, not an exception.
    EXPECT_FALSE(tesseractIdentity("", folder.path()));
    EXPECT_FALSE(tesseractIdentity("5.3.0", folder / "missing"));
    EXPECT_FALSE(tesseractIdentity("5.3.0", folder / "configs"));
    EXPECT_FALSE(tesseractIdentity("5.3.0", folder / "pdf.ttf"));
}

TEST(TesseractRecognizerIdentity, NamesTheLinkedLibraryAndTheInstalledModels) {
    const auto name = TesseractRecognizer().identity();
    ASSERT_TRUE(name) << "the installed models could not be read";
    EXPECT_TRUE(name->starts_with("tesseract-5.")) << *name;

    TemporaryFolder folder;
    writeFile(folder / "eng.traineddata", "stand-in");
    TesseractRecognizer::Options options;
    options.tessdata = folder.path();
    // The library is the same for both recognizers, so the difference comes from the hash of the
    // models.
    EXPECT_NE(TesseractRecognizer(options).identity(), name);
}

}  // namespace
}  // namespace platform::vision
