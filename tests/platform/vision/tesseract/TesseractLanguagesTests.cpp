/*
 * Checks how language identifiers from requests lead to Tesseract model names. A fixed table pairs
 * the two, the installed files narrow it down, matching finds an entry for an identifier, and the
 * last step turns a request's ordered list into the models to load. Small literal lists and
 * temporary folders take the place of installed models.
 */
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/TesseractLanguages.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform::vision {
namespace {

using corvane::test::TemporaryFolder;
using corvane::test::writeFile;
using ::testing::ElementsAre;

std::vector<std::string> identifiers(const std::vector<TesseractLanguage>& languages) {
    std::vector<std::string> result;
    for (const auto& language : languages) result.push_back(language.identifier);
    return result;
}

TEST(TesseractLanguages, TheTableMapsModelsToTheIdentifiersTheRequestsUse) {
    const auto& table = tesseractLanguageTable();
    // The order is part of the check: entries are compared by position, and the installed
    // languages are offered in the same order.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"eng", "en-US"}, {"fra", "fr-FR"}, {"deu", "de-DE"}, {"spa", "es-ES"},       {"ita", "it-IT"},
        {"por", "pt-BR"}, {"rus", "ru-RU"}, {"ukr", "uk-UA"}, {"chi_sim", "zh-Hans"}, {"chi_tra", "zh-Hant"},
        {"jpn", "ja-JP"}, {"kor", "ko-KR"}, {"tha", "th-TH"}, {"vie", "vi-VT"},       {"ara", "ar-SA"}};
    // Stops here on a different size, since the loop below indexes the table by the length of the
    // expected list.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(table[index].traineddata, expected[index].first);
        EXPECT_EQ(table[index].identifier, expected[index].second);
    }
}

TEST(TesseractLanguages, OffersTheInstalledModelsOfTheTableInTheTablesOrder) {
    TemporaryFolder tessdata;
    // Written in another order than the table's. "osd", "equ", "chi_sim_vert" and "xyz" have the
    // right file ending but no entry in the table, so they must not be offered.
    for (const char* name : {"kor", "osd", "equ", "eng", "chi_sim_vert", "chi_sim", "xyz", "deu"}) {
        writeFile(tessdata / (std::string(name) + ".traineddata"), "model");
    }
    writeFile(tessdata / "fra.traineddata.bak", "not a model");
    std::filesystem::create_directories(tessdata / "spa.traineddata");  // a folder is no model

    EXPECT_THAT(identifiers(installedLanguages(tessdata.path())), ElementsAre("en-US", "de-DE", "zh-Hans", "ko-KR"));
    EXPECT_TRUE(installedLanguages(tessdata / "missing").empty());
}

TEST(TesseractLanguages, MatchesByLanguageAndScriptNotByRegion) {
    const auto& table = tesseractLanguageTable();
    // Letter case and an underscore make no difference, as "EN_us" shows. For Chinese the region
    // decides the script: "zh-TW" and "zh-HK" lead to the traditional model, "zh-CN" and a bare
    // "zh" to the simplified one.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"en-US", "eng"},     {"en-GB", "eng"},     {"en", "eng"},          {"EN_us", "eng"},
        {"pt-PT", "por"},     {"zh", "chi_sim"},    {"zh-CN", "chi_sim"},   {"zh-Hans", "chi_sim"},
        {"zh-TW", "chi_tra"}, {"zh-HK", "chi_tra"}, {"zh-Hant", "chi_tra"}, {"ja", "jpn"},
        {"ko-KR", "kor"},     {"vi-VN", "vie"},     {"ar", "ara"}};
    for (const auto& [identifier, model] : cases) {
        const auto found = matchingLanguage(identifier, table);
        ASSERT_TRUE(found.has_value()) << identifier;
        EXPECT_EQ(found->traineddata, model) << identifier;
    }
    // Sharing a script is not enough: "yue-Hant" does not fall to the traditional Chinese model,
    // nor "sr-Cyrl" to the Russian one.
    for (const char* unknown : {"", "nl-NL", "yue-Hant", "sr-Cyrl"}) {
        EXPECT_FALSE(matchingLanguage(unknown, table).has_value()) << unknown;
    }
}

TEST(TesseractLanguages, ReadsTheFirstInstalledLanguageWithEnglishBesideEastAsianOnes) {
    const std::vector<TesseractLanguage> installed{
        {"eng", "en-US"}, {"fra", "fr-FR"}, {"chi_tra", "zh-Hant"}, {"jpn", "ja-JP"}};
    struct Case {
        std::vector<std::string> requested;
        std::vector<std::string> models;
    };
    // In the second case Italian is not installed, "en-GB" matches English and the search ends
    // there, so French is not added. An empty request takes English, but a request that matches
    // nothing gives an empty list, which lets the caller refuse it.
    const std::vector<Case> cases{
        {{"fr-FR", "en-US"}, {"fra"}},
        {{"it-IT", "en-GB", "fr-FR"}, {"eng"}},
        {{"zh-TW"}, {"chi_tra", "eng"}},
        {{"ja"}, {"jpn", "eng"}},
        {{}, {"eng"}},
        {{"it-IT", "ru-RU"}, {}},
    };
    for (const auto& [requested, models] : cases) {
        EXPECT_EQ(modelsForLanguages(requested, installed), models) << ::testing::PrintToString(requested);
    }
    // Without an English model the East Asian one stands alone, and an empty request takes the
    // model there is.
    const std::vector<TesseractLanguage> withoutEnglish{{"kor", "ko-KR"}};
    EXPECT_THAT(modelsForLanguages({"ko-KR"}, withoutEnglish), ElementsAre("kor"));
    EXPECT_THAT(modelsForLanguages({}, withoutEnglish), ElementsAre("kor"));
}

}  // namespace
}  // namespace platform::vision
