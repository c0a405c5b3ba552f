/*
 * Exercises a settings store that keeps its values in an INI-style file, using real files in
 * temporary folders and a clock that stands at a fixed instant. Many tests change values through
 * one store and then open another on the same path, so that what is read back comes from disk and
 * not from memory. Parameterized suites put damaged contents, or links, folders and a fifo, at
 * that path, and others repeat the work without root's rights. Besides values, the tests compare
 * file modes, folder listings, file numbers and captured log entries, because a write that should
 * not happen shows up there.
 */
#include "platform/desktop/SettingsFileUserDefaults.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::desktop {
namespace {

namespace fs = std::filesystem;
using corvane::test::runUnprivileged;
using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::fileMode;
using corvane::test::namesIn;
using corvane::test::readFile;
using corvane::test::writeFile;

// 2026-12-17T09:15:00Z
const Date kNow{std::chrono::seconds(1797498900)};
// The settings file's name, ".damaged-" and kNow as compact UTC time. The two constants must
// change together: one second later the suffix would end in 091501Z.
const std::string kAsideName = "app.test.Corvane.conf.damaged-20261217T091500Z";
// Planted as a value in settings files so that tests can search the log for it and find a file's
// contents again after a move.
const std::string kSecret = "secret clipboard text";

// Matches ".damaged-" anywhere in the name, so numbered copies ending in "-2" or "-3" count too.
std::size_t copiesAsideIn(const fs::path& folder) {
    const auto names = namesIn(folder);
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [](const std::string& name) {
        return name.find(".damaged-") != std::string::npos;
    }));
}

// Everything under `folder` that a write could disturb: names, kinds, link targets,
// modes and contents. Links are looked at, never followed.
void describeInto(const fs::path& folder, const fs::path& root, std::vector<std::string>& lines) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto& path = entry.path();
        // symlink_status reports on the link itself, so a link that loops or points nowhere still
        // gets a type here instead of a failed lookup.
        const auto type = fs::symlink_status(path).type();
        // The mode is written in decimal: 0600 appears as 384 in a failure message.
        std::string line = path.lexically_relative(root).string() + " " + std::to_string(fileMode(path));
        // Only regular files have their contents read. A fifo gets just its name and mode, since
        // opening one for reading would wait for a writer.
        if (type == fs::file_type::symlink) {
            line += " -> " + fs::read_symlink(path).string();
        } else if (type == fs::file_type::regular) {
            line += " = " + readFile(path);
        } else if (type == fs::file_type::directory) {
            describeInto(path, root, lines);
        }
        lines.push_back(line);
    }
}

std::string describeTree(const fs::path& folder) {
    std::vector<std::string> lines;
    describeInto(folder, folder, lines);
    // directory_iterator gives no fixed order, so two descriptions of an unchanged tree are equal
    // only after sorting.
    std::sort(lines.begin(), lines.end());
    std::string tree;
    for (const auto& line : lines) tree += line + "\n";
    return tree;
}

// Level and category must match in the same entry; an error from another category does not count.
bool loggedAnError(const LogCapture& logs) {
    const auto entries = logs.entries();
    return std::any_of(entries.begin(), entries.end(), [](const LogEntry& entry) {
        return entry.level == LogLevel::error && entry.category == "Settings";
    });
}

// Searches the redacted() form of entries at every level and category, so it serves both to prove
// that a name was logged and that a secret was not.
bool loggedText(const LogCapture& logs, const std::string& text) {
    const auto entries = logs.entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& entry) { return entry.redacted().find(text) != std::string::npos; });
}

class SettingsFileStore : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Built from the members above, so the declaration order matters. Only paths are formed here;
    // the fixture does not create the config folder or the file.
    fs::path config = folder / "config";
    fs::path file = config / "app.test.Corvane.conf";
    ManualClock clock{kNow};
};

TEST_F(SettingsFileStore, TheStandardFileIsNamedByTheBundleIdentifier) {
    ScopedBundleOverride bundle({"app.test.Corvane", "1.0"});
    ScopedEnvironment home("HOME", (folder / "home").string());
    {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", (folder / "xdg").string());
        EXPECT_EQ(SettingsFileUserDefaults::standardFile(), folder / "xdg" / "app.test.Corvane.conf");
    }
    // An unset, an empty and a relative XDG_CONFIG_HOME all count as not given, and the path falls
    // back to .config under HOME.
    for (const std::optional<std::string>& ignored : {std::optional<std::string>(), std::optional<std::string>(""),
                                                      std::optional<std::string>("relative/config")}) {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(SettingsFileUserDefaults::standardFile(), folder / "home" / ".config" / "app.test.Corvane.conf");
    }
}

TEST_F(SettingsFileStore, NoFileWithoutAUsableBundleIdentifier) {
    // The identifier becomes part of the file name, so it must not be able to steer the path:
    // "app/../../x" would climb out of the settings folder. A missing or empty identifier and one
    // with a space are refused as well.
    for (const std::optional<std::string>& identifier :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(".."),
          std::optional<std::string>("app/../../x"), std::optional<std::string>("app id")}) {
        ScopedBundleOverride bundle({identifier, "1.0"});
        try {
            (void)SettingsFileUserDefaults::standardFile();
            // Reached only when standardFile returned instead of throwing.
            ADD_FAILURE() << "accepted " << identifier.value_or("(none)");
        } catch (const Error& error) {
            EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
            EXPECT_EQ(error.code(), 514);
        }
    }
}

TEST_F(SettingsFileStore, FileAndNewFoldersArePrivateWhateverTheUmask) {
    // With a umask of 0 the system takes no permission bits away, so the private modes below can
    // come only from what the store asks for. The umask belongs to the whole process and is put
    // back at the end; the checks are EXPECT and not ASSERT, which would leave the function before
    // that.
    const mode_t previous = ::umask(0);
    const auto deepFile = config / "deeper" / "app.test.Corvane.conf";
    {
        SettingsFileUserDefaults defaults(deepFile, clock);
        defaults.set("clipboardKey", std::string("recognized text"));
        EXPECT_EQ(fileMode(deepFile), 0600u);
        EXPECT_EQ(fileMode(config), 0700u);
        EXPECT_EQ(fileMode(config / "deeper"), 0700u);
        // A write puts a new file in place of the old one, so the mode has to be right on every
        // write and not just the first.
        defaults.set("clipboardKey", std::string("more text"));
        EXPECT_EQ(fileMode(deepFile), 0600u);
    }
    ::umask(previous);
}

TEST_F(SettingsFileStore, AnExistingFileIsMadePrivateAndRead) {
    // Group and other bits are dropped and the owner's are kept, which is the old mode & 0700:
    // 0644 becomes 0600 and 0444 becomes 0400. A failure prints the old mode in decimal, so 420
    // stands for 0644.
    for (const auto& [before, after] : std::vector<std::pair<mode_t, mode_t>>{{0644, 0600}, {0666, 0600},
                                                                              {0444, 0400}, {0600, 0600}}) {
        writeFile(file, "[General]\nLineSettings=false\nttsSpeedRate=200\n");
        // Set explicitly, because the mode a new file gets depends on the umask.
        ASSERT_EQ(::chmod(file.c_str(), before), 0);
        SettingsFileUserDefaults defaults(file, clock);
        // A file the user made read-only stays so.
        EXPECT_EQ(fileMode(file), after) << before;
        EXPECT_EQ(defaults.boolValue("LineSettings"), false);
        EXPECT_EQ(defaults.integerValue("ttsSpeedRate"), 200);
        // The 0444 round ends with a file that its owner may not write, so it is removed before
        // the next round creates its own.
        fs::remove(file);
    }
}

TEST_F(SettingsFileStore, ADeletedFileComesBackPrivate) {
    SettingsFileUserDefaults defaults(file, clock);
    defaults.set("keepHistoryKey", true);
    // Removed behind the back of a running store, whose next change has to create the file anew
    // with the private mode.
    fs::remove(file);
    defaults.set("clipboardKey", std::string("secret"));
    EXPECT_EQ(fileMode(file), 0600u);
    EXPECT_NE(readFile(file).find("secret"), std::string::npos);
}

const std::vector<std::string>& trickyTexts() {
    // Each text holds something an INI parser could take for syntax, a list, an escape, a typed
    // value or a section. The split literals stop an escape from swallowing the following
    // characters: "\0" "1f" would otherwise begin with the octal escape \01. The explicit length 6
    // keeps the bytes after the NUL, which a plain C string would lose. All of them are valid
    // UTF-8, as the QSettings tests pass them through QString.
    static const std::vector<std::string> texts{
        "",
        "plain",
        "two\nlines\r\nand a tab\t",
        "comma, separated,words,",
        "  leading and trailing  ",
        "\"quoted\" and 'single'",
        "semi;colon # hash = equals",
        "=;#",
        "back\\slash \\n \\x41",
        "@Variant(not really)",
        "@String(x)",
        "true",
        "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x91\x8D",
        "[General]",
        std::string("nul\0" "1f", 6),
        "\x01" "abc\x7f",
    };
    return texts;
}

TEST_F(SettingsFileStore, ValuesSurviveARestart) {
    auto texts = trickyTexts();
    // Added to a copy for this test only: QString would replace these bytes when decoding UTF-8,
    // so the tests that compare with QSettings could not use the text.
    texts.push_back("\xFF\xFE not UTF-8");
    // The smallest value is the hard one to parse: its digits without the sign do not fit in an
    // int64, so reading them first and negating afterwards would overflow.
    const std::vector<std::int64_t> numbers{0, -1, 180, std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()};
    {
        SettingsFileUserDefaults defaults(file, clock);
        for (std::size_t i = 0; i < texts.size(); ++i) defaults.set("text" + std::to_string(i), texts[i]);
        for (std::size_t i = 0; i < numbers.size(); ++i) defaults.set("number" + std::to_string(i), numbers[i]);
        defaults.set("yes", true);
        defaults.set("no", false);
    }
    SettingsFileUserDefaults reopened(file, clock);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reopened.stringValue("text" + std::to_string(i)), texts[i]) << i;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(reopened.integerValue("number" + std::to_string(i)), numbers[i]) << i;
    }
    EXPECT_EQ(reopened.boolValue("yes"), true);
    EXPECT_EQ(reopened.boolValue("no"), false);
    // Written whole, with nothing left over from writing.
    EXPECT_EQ(namesIn(config), std::vector<std::string>{file.filename().string()});
}

TEST_F(SettingsFileStore, ReadsWhatTheQSettingsStoreWrote) {
    const auto& texts = trickyTexts();
    {
        QSettings legacy(QString::fromStdString(file.string()), QSettings::IniFormat);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            legacy.setValue(QString::fromStdString("text" + std::to_string(i)), QString::fromStdString(texts[i]));
        }
        legacy.setValue("yes", true);
        legacy.setValue("no", false);
        legacy.setValue("ttsSpeedRate", qlonglong{180});
        legacy.setValue("lastPasteboardChangeCount", qlonglong{std::numeric_limits<std::int64_t>::min()});
        // Forces the file out before the status is checked, so that a failed write is caught here
        // and not mistaken for a reading error below.
        legacy.sync();
        ASSERT_EQ(legacy.status(), QSettings::NoError);
    }
    for (int round = 0; round < 2; ++round) {
        SettingsFileUserDefaults defaults(file, clock);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(defaults.stringValue("text" + std::to_string(i)), texts[i]) << i;
        }
        EXPECT_EQ(defaults.boolValue("yes"), true);
        EXPECT_EQ(defaults.boolValue("no"), false);
        EXPECT_EQ(defaults.integerValue("ttsSpeedRate"), 180);
        EXPECT_EQ(defaults.integerValue("lastPasteboardChangeCount"), std::numeric_limits<std::int64_t>::min());
        // The second round reads the file this store wrote.
        defaults.set("keepHistoryKey", true);
    }
    // What QSettings writes for these texts must count as well-formed; a copy set aside would mean
    // that the store took it for damage.
    EXPECT_EQ(copiesAsideIn(config), 0u);
}

TEST_F(SettingsFileStore, QSettingsReadsWhatItWrites) {
    const auto& texts = trickyTexts();
    {
        SettingsFileUserDefaults defaults(file, clock);
        for (std::size_t i = 0; i < texts.size(); ++i) defaults.set("text" + std::to_string(i), texts[i]);
    }
    QSettings settings(QString::fromStdString(file.string()), QSettings::IniFormat);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An unescaped comma would make QSettings return a list of several strings, whose
        // toString() is empty, so the comparison also catches missing quotes.
        const auto value = settings.value(QString::fromStdString("text" + std::to_string(i)));
        EXPECT_EQ(value.toString().toStdString(), texts[i]) << i;
    }
}

// Writes killed half-way leave hidden temporaries as large as the settings; the store
// sweeps its own stale ones when it starts, and leaves one a running write may still fill.
TEST_F(SettingsFileStore, StartingSweepsStaleTemporariesOfEarlierWrites) {
    {
        SettingsFileUserDefaults defaults(file, clock);
        defaults.set("kept", std::string("value"));
    }
    // Ages count back from the system clock and not from the fixture's clock, which stands at
    // kNow. Access and modification time are both set. The ASSERT inside leaves only this lambda,
    // so the test itself goes on after a failure.
    const auto setAge = [](const fs::path& path, std::chrono::seconds age) {
        const auto since1970 = std::chrono::duration_cast<std::chrono::seconds>(
                                   (std::chrono::system_clock::now() - age).time_since_epoch())
                                   .count();
        const timespec times[2] = {{since1970, 0}, {since1970, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // 2 << 20 is 2,097,152 bytes, or 2 MiB.
    const std::string partial(2 << 20, 'p');
    writeFile(config / ".app.test.Corvane.conf.k1ll3d", partial);
    writeFile(config / ".app.test.Corvane.conf.Xq9ZzA", partial);
    // Gets no artificial age below, so it looks like the temporary of a write still under way and
    // has to stay.
    writeFile(config / ".app.test.Corvane.conf.n0wNow", partial);
    // As old as the 30-hour temporary that is swept, so only its name, which belongs to another
    // settings file, can spare it.
    writeFile(config / ".other.conf.k1ll3d", "not ours");
    setAge(config / ".app.test.Corvane.conf.k1ll3d", std::chrono::minutes(5));
    setAge(config / ".app.test.Corvane.conf.Xq9ZzA", std::chrono::hours(30));
    setAge(config / ".other.conf.k1ll3d", std::chrono::hours(30));

    SettingsFileUserDefaults reopened(file, clock);

    EXPECT_EQ(reopened.stringValue("kept"), "value");
    EXPECT_EQ(namesIn(config), (std::vector<std::string>{".app.test.Corvane.conf.n0wNow", ".other.conf.k1ll3d",
                                                         "app.test.Corvane.conf"}));
}

TEST_F(SettingsFileStore, RemovedAndRegisteredValuesAreNotInTheFile) {
    {
        SettingsFileUserDefaults defaults(file, clock);
        defaults.registerDefaults({{"LineSettings", true}});
        defaults.set("clipboardKey", std::string("old"));
        defaults.removeObject("clipboardKey");
        EXPECT_FALSE(defaults.object("clipboardKey"));
        EXPECT_EQ(defaults.boolValue("LineSettings"), true);
    }
    SettingsFileUserDefaults reopened(file, clock);
    EXPECT_FALSE(reopened.object("clipboardKey"));
    // This store registered no defaults, so a value here could come only from the file.
    EXPECT_FALSE(reopened.object("LineSettings"));
}

TEST_F(SettingsFileStore, ValuesOfAnotherKindAreTextThatReadsAsNoValue) {
    writeFile(file, "[General]\nLineSettings=maybe\nttsSpeedRate=fast\nCustomWords=alpha, beta\n");
    SettingsFileUserDefaults defaults(file, clock);
    // Registered so that a fallback would show: text of the wrong kind has to read as no value,
    // and not as true or 180.
    defaults.registerDefaults({{"LineSettings", true}, {"ttsSpeedRate", std::int64_t{180}}});
    EXPECT_EQ(defaults.boolValue("LineSettings"), std::nullopt);
    EXPECT_EQ(defaults.integerValue("ttsSpeedRate"), std::nullopt);
    EXPECT_EQ(defaults.stringValue("ttsSpeedRate"), "fast");
    // A list typed by hand is the text the user typed.
    EXPECT_EQ(defaults.stringValue("CustomWords"), "alpha, beta");
    // Well-formed text is not damage: the file stays where it is.
    EXPECT_EQ(copiesAsideIn(config), 0u);
}

// Gives 0 when stat fails. Callers must rule that out first, or two failed lookups would compare
// as the same unchanged file.
ino_t fileNumber(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Every write replaces the file (a new file renamed over it), so an unchanged file number
// shows that nothing was written.
TEST_F(SettingsFileStore, SettingTheValueAKeyHoldsWritesNothing) {
    SettingsFileUserDefaults defaults(file, clock);
    defaults.registerDefaults({{"LineSettings", true}});
    defaults.set("textNoDetectedCount", std::int64_t{0});
    const ino_t written = fileNumber(file);
    ASSERT_NE(written, 0u);
    defaults.set("textNoDetectedCount", std::int64_t{0});
    EXPECT_EQ(fileNumber(file), written) << "the same value was written again";

    // A registered default is not in the file: setting it stores it.
    defaults.set("LineSettings", true);
    EXPECT_NE(fileNumber(file), written);
    // Each comparison is with the file just replaced. That one still exists while its successor is
    // written, so their numbers differ, whereas the number of an earlier, deleted file may be used
    // again.
    const ino_t withLineSettings = fileNumber(file);
    defaults.set("textNoDetectedCount", std::int64_t{1});
    EXPECT_NE(fileNumber(file), withLineSettings);
    SettingsFileUserDefaults reopened(file, clock);
    EXPECT_EQ(reopened.integerValue("textNoDetectedCount"), 1);
    EXPECT_EQ(reopened.boolValue("LineSettings"), true);
}

TEST_F(SettingsFileStore, AKeyTheFileCannotHoldStaysInMemory) {
    SettingsFileUserDefaults defaults(file, clock);
    defaults.set("clipboardKey", std::string("kept"));
    // Created after the good write, so that the error looked for below belongs to the empty key.
    LogCapture logs;
    defaults.set("", std::string("nameless"));
    EXPECT_EQ(defaults.stringValue(""), "nameless");
    EXPECT_TRUE(loggedAnError(logs));
    // The empty key was readable in the first store but is missing here, while the key written
    // before it is intact.
    SettingsFileUserDefaults reopened(file, clock);
    EXPECT_EQ(reopened.stringValue("clipboardKey"), "kept");
    EXPECT_FALSE(reopened.object(""));
}

// ---- Files that cannot be read whole ----

std::string deepVariant() {
    // A QVariantList holding a QVariantList ... 50,000 deep, as QDataStream lays it out.
    std::string value = "@Variant(";
    // The doubled backslashes put escapes into the file as text, not raw bytes. Each level adds 19
    // characters, 950,000 in all, and a decoder that called itself once per list would go 50,000
    // calls deep.
    for (int i = 0; i < 50000; ++i) value += "\\0\\0\\0\\t\\0\\0\\0\\0\\x1";
    return value + "\\0\\0\\0\\t\\0\\0\\0\\0\\0)";
}

// A value that carries the beginning of a PNG image, again as escaped text. The test expects it to
// read as no value at all.
std::string pixmapVariant() {
    return "@Variant(\\0\\0\\x10\\x1\\0\\0\\0\\0\\x1\\x89PNG\\r\\n\\x1a\\n\\0\\0\\0\\rIHDR\\0\\0\\0\\x1\\0\\0\\0\\x1)";
}

// The seed is fixed and the standard defines the sequence of mt19937, so every run gets the same
// 4096 bytes and a failure can be repeated.
std::string binaryGarbage() {
    std::mt19937 random(4096);
    std::string garbage(4096, '\0');
    for (auto& byte : garbage) byte = static_cast<char>(random() & 0xFF);
    return garbage;
}

// Little-endian UTF-16 with its byte order mark: '[' becomes 5B 00. Adding a zero byte is right
// for ASCII input only.
std::string utf16(const std::string& ascii) {
    std::string text = "\xFF\xFE";
    for (const char c : ascii) {
        text += c;
        text += '\0';
    }
    return text;
}

struct HostileFile {
    const char* name;
    std::string contents;
    SettingsEntries readable;  // what is still read from it
};

// GoogleTest finds this through the parameter's namespace and prints just the name, instead of
// dumping the object's bytes.
void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

// Goes before the damaged part, with kAfter behind it. kAfter begins with a line break, so its
// keys start on a line of their own whatever the damage ends with. Having keys on both sides shows
// that reading resumes after the damage.
const std::string kBefore = "[General]\nLineSettings=false\nclipboardKey=" + kSecret + "\n";
const std::string kAfter = "\nttsSpeedRate=200\nkeepHistoryKey=true\n";
const SettingsEntries kAround{
    {"LineSettings", "false"}, {"clipboardKey", kSecret}, {"ttsSpeedRate", "200"}, {"keepHistoryKey", "true"}};

class HostileFiles : public ::testing::TestWithParam<HostileFile> {
protected:
    TemporaryFolder folder;
    fs::path file = folder / "app.test.Corvane.conf";
    ManualClock clock{kNow};
};

TEST_P(HostileFiles, AreKeptAsideWholeAndWhatCanBeReadIsRead) {
    const auto& hostile = GetParam();
    writeFile(file, hostile.contents);
    // Has to exist before the store, because the damage is found and reported while the store is
    // being constructed.
    LogCapture logs;
    {
        SettingsFileUserDefaults defaults(file, clock);
        for (const auto& [key, value] : hostile.readable) EXPECT_EQ(defaults.stringValue(key), value) << key;
        // The damaged value is no value, so its key's default applies.
        EXPECT_FALSE(defaults.object("hostile"));
        // Keys that a case does not list as readable must be missing, not half read. This matters
        // for the UTF-16 file, which lists none; the other cases list all of kAround.
        for (const auto& [key, value] : kAround) {
            if (!hostile.readable.contains(key)) {
                EXPECT_FALSE(defaults.object(key)) << key;
            }
        }
    }
    EXPECT_EQ(readFile(folder / kAsideName), hostile.contents);
    EXPECT_EQ(fileMode(folder / kAsideName), 0600u);
    EXPECT_TRUE(loggedAnError(logs));
    EXPECT_TRUE(loggedText(logs, kAsideName));
    EXPECT_FALSE(loggedText(logs, kSecret));

    // What was read went back to the path at once; a change adds to it.
    {
        SettingsFileUserDefaults reopened(file, clock);
        for (const auto& [key, value] : hostile.readable) EXPECT_EQ(reopened.stringValue(key), value) << key;
        reopened.set("isFirstTimeLaunch", false);
    }
    SettingsFileUserDefaults again(file, clock);
    for (const auto& [key, value] : hostile.readable) EXPECT_EQ(again.stringValue(key), value) << key;
    EXPECT_EQ(again.boolValue("isFirstTimeLaunch"), false);
    // Still one copy after three openings: the file that the first store wrote back is well-formed
    // and is not set aside again.
    EXPECT_EQ(copiesAsideIn(folder.path()), 1u);
    EXPECT_EQ(readFile(folder / kAsideName), hostile.contents);
}

// The unclosed quote and the line continuation could each swallow the lines behind them. Expecting
// all of kAround means that the damage has to end before ttsSpeedRate. The names become part of
// the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Settings, HostileFiles,
    ::testing::Values(
        HostileFile{"DeeplyNestedVariant", kBefore + "hostile=" + deepVariant() + kAfter, kAround},
        HostileFile{"PixmapVariant", kBefore + "hostile=" + pixmapVariant() + kAfter, kAround},
        HostileFile{"BinaryGarbageBetweenKeys", kBefore + binaryGarbage() + kAfter, kAround},
        HostileFile{"Utf16WithByteOrderMark", utf16(kBefore + kAfter), {}},
        HostileFile{"UnclosedQuote", kBefore + "hostile=\"never closed" + kAfter, kAround},
        HostileFile{"LineContinuation", kBefore + "hostile=first\\\nsecond" + kAfter, kAround}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsFileStore, DamagedFilesInTheSameSecondAreAllKept) {
    // Two stray bytes that are not UTF-8 and one unclosed quote. The contents differ so that each
    // copy can be told apart.
    const std::vector<std::string> damaged{"a=1\n\xFF\n", "b=2\n\xFE\n", "c=\"3\n"};
    for (const auto& contents : damaged) {
        writeFile(file, contents);
        // Opening is enough to move the file aside. The clock does not advance, so the second and
        // third copies need the suffixes "-2" and "-3".
        SettingsFileUserDefaults defaults(file, clock);
    }
    EXPECT_EQ(readFile(config / kAsideName), damaged[0]);
    EXPECT_EQ(readFile(config / (kAsideName + "-2")), damaged[1]);
    EXPECT_EQ(readFile(config / (kAsideName + "-3")), damaged[2]);
}

TEST_F(SettingsFileStore, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    const std::string damaged = "[General]\nclipboardKey=kept\n\xFF\n";
    writeFile(file, damaged);
    // Every name the copy could take in this second is taken.
    writeFile(config / kAsideName, "older");
    // Together with the plain name this takes 100 names, up to "-100".
    for (int copy = 2; copy <= 100; ++copy) writeFile(config / (kAsideName + "-" + std::to_string(copy)), "older");
    {
        SettingsFileUserDefaults defaults(file, clock);
        EXPECT_EQ(defaults.stringValue("clipboardKey"), "kept");
        defaults.set("keepHistoryKey", true);
        EXPECT_EQ(defaults.boolValue("keepHistoryKey"), true);
        // The change is held in memory only: writing it would destroy the sole copy of the damaged
        // file.
        EXPECT_EQ(readFile(file), damaged);

        // Once a name is free, the next change moves the file aside and is written.
        clock.setNow(kNow + std::chrono::seconds(1));
        // This write has to carry the earlier keepHistoryKey change too, which had not reached the
        // disk until now.
        defaults.set("textToSpeech", true);
    }
    EXPECT_EQ(readFile(config / "app.test.Corvane.conf.damaged-20261217T091501Z"), damaged);
    SettingsFileUserDefaults reopened(file, clock);
    EXPECT_EQ(reopened.stringValue("clipboardKey"), "kept");
    EXPECT_EQ(reopened.boolValue("keepHistoryKey"), true);
    EXPECT_EQ(reopened.boolValue("textToSpeech"), true);
}

// ---- Things in the way ----

struct InTheWay {
    const char* name;
    // Puts the obstacle at the given path. As a plain function pointer it accepts only lambdas
    // without captures.
    void (*make)(const fs::path& file);
    std::optional<std::string> reads;  // what clipboardKey reads from it
};

void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.name; }

class ThingsInTheWay : public ::testing::TestWithParam<InTheWay> {
protected:
    TemporaryFolder folder;
    fs::path file = folder / "config" / "app.test.Corvane.conf";
    ManualClock clock{kNow};
};

TEST_P(ThingsInTheWay, AreNeitherFollowedNorReplaced) {
    fs::create_directories(file.parent_path());
    // Target of one of the links. A store that followed it would read "kept" where no value is
    // expected, and a write through it would change the description of the tree.
    writeFile(folder / "elsewhere.conf", "[General]\nclipboardKey=kept\n");
    GetParam().make(file);
    // Taken before the store is constructed, so opening must leave the tree alone just as the
    // later changes must.
    const std::string before = describeTree(folder.path());
    LogCapture logs;
    // Must return even for the fifo, where an ordinary blocking open for reading would wait for a
    // writer that never comes.
    SettingsFileUserDefaults defaults(file, clock);
    EXPECT_EQ(defaults.stringValue("clipboardKey"), GetParam().reads);
    defaults.set("clipboardKey", std::string("new text"));
    defaults.removeObject("clipboardKey");
    defaults.set("clipboardKey", std::string("newer text"));
    EXPECT_EQ(defaults.stringValue("clipboardKey"), "newer text");
    EXPECT_EQ(describeTree(folder.path()), before);
    EXPECT_TRUE(loggedAnError(logs));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ThingsInTheWay,
    ::testing::Values(
        InTheWay{"LinkToItself", [](const fs::path& file) { fs::create_symlink(file, file); }, std::nullopt},
        InTheWay{"LinkLoopOfTwo",
                 [](const fs::path& file) {
                     // Creating a link does not check its target, so the first may name the second
                     // before that exists.
                     fs::create_symlink(file.string() + ".other", file);
                     fs::create_symlink(file, file.string() + ".other");
                 },
                 std::nullopt},
        // A link may be the user's choice, but writing through it or over it is not ours.
        InTheWay{
            "LinkToARegularFile",
            [](const fs::path& file) { fs::create_symlink(file.parent_path().parent_path() / "elsewhere.conf", file); },
            std::nullopt},
        InTheWay{"DanglingLink", [](const fs::path& file) { fs::create_symlink(file.parent_path() / "nowhere", file); },
                 std::nullopt},
        InTheWay{"Folder",
                 [](const fs::path& file) {
                     fs::create_directory(file);
                     // Makes the folder non-empty and appears in the description, so moving or
                     // emptying the folder would be noticed.
                     writeFile(file / "inside", "x");
                 },
                 std::nullopt},
        InTheWay{"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, std::nullopt},
        InTheWay{"ReadOnlyFile",
                 [](const fs::path& file) {
                     writeFile(file, "[General]\nclipboardKey=kept\n");
                     // The mode alone has to hold the store back: a rename over this file needs
                     // write permission on the folder only, and root may write to it regardless.
                     fs::permissions(file, fs::perms::owner_read);
                 },
                 "kept"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- Without the powers of root ----

class UnprivilegedStore : public SettingsFileStore {
protected:
    void SetUp() override {
        // Mode 0711: another user may pass through the folder to reach config, but may not list
        // it.
        fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::create_directories(config);
    }
    // Opens the store as "nobody", changes one setting, and tells what it read before
    // and after, and what a fresh store reads then.
    std::string openChangeAndReopen() {
        return runUnprivileged([this] {
            SettingsFileUserDefaults defaults(file, clock);
            const auto read = defaults.stringValue("clipboardKey").value_or("none");
            defaults.set("clipboardKey", std::string("new"));
            const auto inMemory = defaults.stringValue("clipboardKey").value_or("none");
            SettingsFileUserDefaults reopened(file, clock);
            // "none" stands for no value. The answer "kept new kept" therefore means that the
            // change lived in memory and did not reach the file.
            return read + " " + inMemory + " " + reopened.stringValue("clipboardKey").value_or("none");
        });
    }
};

TEST_F(UnprivilegedStore, AnUnreadableFileIsMovedAsideAndKept) {
    // Renaming needs write permission on the folder and none on the file, so here a user who
    // cannot read the file can still move it.
    fs::permissions(config, fs::perms::all);
    const std::string original = "[General]\nclipboardKey=" + kSecret + "\n";
    writeFile(file, original);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(openChangeAndReopen(), "none new new");
    EXPECT_EQ(readFile(config / kAsideName), original);
}

TEST_F(UnprivilegedStore, AFileItMayNotWriteStaysAsItIs) {
    struct Case {
        const char* name;
        fs::perms folderPermissions;
        bool withFile;
        std::string expected;
    };
    // Mode 0755: others may list and enter the folder but create or rename nothing in it.
    const fs::perms readOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    // In the first case the folder would allow a rename over the file, yet another user's file
    // must stay. In the last, nothing can be created, so a fresh store finds no value.
    for (const auto& c : {Case{"FileOfAnotherUserInAWritableFolder", fs::perms::all, true, "kept new kept"},
                          Case{"FileInAReadOnlyFolder", readOnly, true, "kept new kept"},
                          Case{"NoFileInAReadOnlyFolder", readOnly, false, "none new none"}}) {
        fs::remove_all(config);
        fs::create_directories(config);
        if (c.withFile) writeFile(file, "[General]\nclipboardKey=kept\n");
        fs::permissions(config, c.folderPermissions);
        // Describes what is inside config, not the mode of config itself.
        const std::string before = describeTree(config);
        EXPECT_EQ(openChangeAndReopen(), c.expected) << c.name;
        EXPECT_EQ(describeTree(config), before) << c.name;
    }
}

TEST_F(SettingsFileStore, ThreadsWriteAtOnce) {
    {
        SettingsFileUserDefaults defaults(file, clock);
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            // t is captured by value because the loop goes on changing it. The store is shared by
            // reference and outlives the threads, since they are joined before the block ends.
            threads.emplace_back([&defaults, t] {
                for (std::int64_t i = 0; i < 15; ++i) {
                    defaults.set("thread" + std::to_string(t), i);
                    EXPECT_EQ(defaults.integerValue("thread" + std::to_string(t)), i);
                }
            });
        }
        for (auto& thread : threads) thread.join();
    }
    SettingsFileUserDefaults reopened(file, clock);
    // Each thread ends with i = 14. A thread that wrote out an older state of all keys over a
    // newer one would leave a smaller number here.
    for (int t = 0; t < 6; ++t) EXPECT_EQ(reopened.integerValue("thread" + std::to_string(t)), 14);
    // The 90 changes from six threads must not leave any temporaries behind either.
    EXPECT_EQ(namesIn(config), std::vector<std::string>{file.filename().string()});
}

}  // namespace
}  // namespace platform::desktop
