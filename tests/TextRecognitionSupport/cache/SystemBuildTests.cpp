/*
 * Pins how a recognizer's identity becomes the name of one cache folder, and that the current
 * build's name follows the same rule from the default recognizer.
 */
#include "TextRecognitionSupport/cache/SystemBuild.h"
#include "tests/TextRecognitionSupport/cache/NamedRecognizer.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

using test::ScopedRecognizerIdentity;

TEST(SystemBuildFolderName, StaysOneVisibleFolderInsideItsParent) {
    const std::string longest(255, 'a');
    // Leading dots are dropped and a byte that is not allowed becomes an underscore. "../../etc"
    // loses its first two dots and has both slashes replaced, which gives "_.._etc"; the two UTF-8
    // bytes after "caf" give two underscores. If nothing is left, or more than 255 characters are,
    // there is no name at all, not a shortened one.
    struct Case {
        std::string identity;
        std::optional<std::string> expected;
    } cases[] = {
        {"tesseract-5.3.0-0123456789abcdef", "tesseract-5.3.0-0123456789abcdef"},
        {"a/b", "a_b"},
        {"../../etc", "_.._etc"},
        {".hidden", "hidden"},
        {"...", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"v 1:2\\3", "v_1_2_3"},
        {std::string("a\0b", 3), "a_b"},
        {"caf\xc3\xa9", "caf__"},
        {"gcc+openmp_x86", "gcc+openmp_x86"},
        {longest, longest},
        {longest + "a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecognitionCache::systemBuildFolderName(c.identity), c.expected) << c.identity;
    }
}

TEST(CurrentSystemBuild, IsTheDefaultRecognizersIdentityOrNone) {
    {
        ScopedRecognizerIdentity recognizer("engine/2.0");
        EXPECT_EQ(RecognitionCache::currentSystemBuild(), "engine_2.0");
    }
    {
        ScopedRecognizerIdentity recognizer(std::nullopt);
        EXPECT_EQ(RecognitionCache::currentSystemBuild(), std::nullopt);
    }
    {
        // An identity that is set but leaves no usable name gives the same answer as having none.
        ScopedRecognizerIdentity recognizer("..");
        EXPECT_EQ(RecognitionCache::currentSystemBuild(), std::nullopt);
    }
    // Before the program sets its recognizer, the stand-in cannot name a build.
    platform::vision::ScopedDefaultRecognizer unset(nullptr);
    EXPECT_EQ(RecognitionCache::currentSystemBuild(), std::nullopt);
}

}  // namespace
}  // namespace corvane
