/*
 * Checks that the custom words field mirrors one stored string: it opens with the stored text,
 * writes the field back after each key and writes nothing on opening. The settings are an
 * in-memory store that logs writes, so a test can count them as well as read the final value. Key
 * events are sent straight to the field, and the stored text is read back through the fixture. One
 * test also passes it to the pipeline's parser, which is where spaces around words are dropped.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <map>
#include <string>
#include <vector>

#include "Corvane/pipeline/requests/CustomWords.h"
#include "Corvane/shell/preferences/CustomWordsViewController.h"
#include "platform/desktop/UserDefaults.h"

namespace corvane::shell {
namespace {

using platform::desktop::DefaultsValue;

// Settings in memory that remember every write.
class RecordingDefaults final : public platform::desktop::UserDefaults {
public:
    // Kept in order and without merging, so storing an unchanged value still counts as a write.
    std::vector<std::pair<std::string, DefaultsValue>> writes;
    std::map<std::string, DefaultsValue, std::less<>> values;

protected:
    std::optional<DefaultsValue> storedObject(std::string_view key) const override {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void storeObject(std::string_view key, const DefaultsValue& value) override {
        writes.emplace_back(key, value);
        values[std::string(key)] = value;
    }
    // A removal is logged too, with a default value, so a pane that erased the key on opening
    // would fail the checks for no writes.
    void removeStoredObject(std::string_view key) override {
        writes.emplace_back(key, DefaultsValue{});
        values.erase(std::string(key));
    }
};

class CustomWordsPane : public ::testing::Test {
protected:
    QLineEdit& field(CustomWordsViewController& pane) {
        return *pane.findChild<QLineEdit*>(QStringLiteral("customWordsTextField"));
    }

    // The user presses a key in the field.
    static void press(QLineEdit& field, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&field, &event);
    }

    // Sends one key press per character, so a text of three characters makes three separate edits.
    static void typeText(QLineEdit& field, const QString& text) {
        for (const QChar c : text) press(field, c.toUpper().unicode(), QString(c));
    }

    std::string stored() const {
        const auto found = defaults_.values.find("CustomWords");
        return found == defaults_.values.end() ? "<none>" : std::get<std::string>(found->second);
    }

    RecordingDefaults defaults_;
};

TEST_F(CustomWordsPane, OpensWithTheStoredWordsAndWritesNothing) {
    defaults_.set("CustomWords", std::string("Corvane, Tesseract"));
    // Drops the write made by the test's own set(), so what is logged from here on comes from the
    // pane.
    defaults_.writes.clear();
    CustomWordsViewController pane(defaults_);
    EXPECT_EQ(field(pane).text(), "Corvane, Tesseract");
    EXPECT_TRUE(defaults_.writes.empty());

    RecordingDefaults empty;
    CustomWordsViewController emptyPane(empty);
    EXPECT_EQ(field(emptyPane).text(), "");
    EXPECT_TRUE(empty.writes.empty()) << "opening must not store an empty list";
}

TEST_F(CustomWordsPane, EveryKeyStoresTheWholeFieldAsTyped) {
    defaults_.set("CustomWords", std::string("Corvane, Tesseract"));
    defaults_.writes.clear();
    CustomWordsViewController pane(defaults_);
    // Moves the cursor to the end without selecting; with the text selected, the first key would
    // replace it.
    field(pane).end(false);
    typeText(field(pane), QStringLiteral(", Z"));
    // The comma, the space and the Z each store once, so writes[1] is the text after the space,
    // with that space still at its end.
    ASSERT_EQ(defaults_.writes.size(), 3U);
    EXPECT_EQ(std::get<std::string>(defaults_.writes[1].second), "Corvane, Tesseract, ") << "no trimming";
    EXPECT_EQ(stored(), "Corvane, Tesseract, Z");
    EXPECT_EQ(pipeline::parsedCustomWords(stored()), (std::vector<std::string>{"Corvane", "Tesseract", "Z"}));
}

TEST_F(CustomWordsPane, ClearingTheFieldStoresTheEmptyString) {
    defaults_.set("CustomWords", std::string("Corvane"));
    CustomWordsViewController pane(defaults_);
    // Ctrl+A selects the whole text, so a single Backspace empties the field.
    press(field(pane), Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
    press(field(pane), Qt::Key_Backspace, QString());
    EXPECT_EQ(stored(), "");
}

TEST_F(CustomWordsPane, ShowsInThePreferencesAsCustomWords) {
    CustomWordsViewController pane(defaults_);
    EXPECT_EQ(pane.preferencePaneIdentifier(), "CustomWords");
    EXPECT_EQ(pane.preferencePaneTitle(), "Custom Words");
}

}  // namespace
}  // namespace corvane::shell
