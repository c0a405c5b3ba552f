/*
 * Keeps the settings in a map in memory and mirrors them to one file. The constructor fills the
 * map through load(), and each later change updates the map first and then has writeToDisk() write
 * the whole file anew. damagedFileInPlace_ ties the two together: it is set when a damaged file
 * cannot be moved aside, and it holds back writing until a later attempt succeeds. The store,
 * remove and lookup methods take the mutex; the private helpers rely on their caller for it.
 */
#include "platform/desktop/SettingsFileUserDefaults.h"

#include "platform/desktop/DamagedFile.h"
#include "platform/desktop/StoredSettingsFile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PosixError.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace platform::desktop {
namespace {

constexpr std::size_t kMostProblemsLogged = 5;

const Logger& logger() {
    static const Logger channel = Logger::forCategory("Settings");
    return channel;
}

// The identifier becomes a file name, so "/" must not occur in it, or the path would lead into
// another folder. "." and ".." consist of permitted characters and are refused by name.
bool namesAFile(const std::string& identifier) {
    if (identifier.empty() || identifier == "." || identifier == "..") return false;
    return std::all_of(identifier.begin(), identifier.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// Creates the missing folders of `folder`, each private to the user.
bool makePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // For "/a/b" this tries "/", "/a" and "/a/b" in turn. Folders that exist answer EEXIST and
        // keep the mode they have.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            const auto error = posixError(errno);
            logger().error({"Could not create the settings folder: ", error->localizedDescription()});
            return false;
        }
    }
    return true;
}

std::string textOf(const DefaultsValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    // std::get throws when the value holds another alternative, so a new kind of DefaultsValue
    // needs its own line above.
    return std::get<std::string>(value);
}

// Line numbers and reasons only: a line may hold the user's clipboard text.
void logProblems(const std::vector<SettingsFileProblem>& problems) {
    std::vector<LogSegment> message{"The settings file could not be read whole; lines left out: ",
                                    std::to_string(problems.size())};
    // Expects at least one problem, since the first one opens the parenthesis that is closed
    // below. With seven problems, five are listed and "; ...)" follows.
    for (std::size_t i = 0; i < std::min(problems.size(), kMostProblemsLogged); ++i) {
        message.emplace_back(std::string(i == 0 ? " (" : "; ") + "line " + std::to_string(problems[i].line) + ": " +
                             problems[i].reason);
    }
    message.emplace_back(problems.size() > kMostProblemsLogged ? "; ...)" : ")");
    logger().error(std::move(message));
}

}  // namespace

SettingsFileUserDefaults::SettingsFileUserDefaults(std::filesystem::path file, const Clock& clock)
    : file_(std::move(file)), clock_(clock) {
    // Runs without the lock, as nobody else can hold the object yet. `clock` must outlive the
    // object: a later write may still ask it for the time.
    load();
}

std::filesystem::path SettingsFileUserDefaults::standardFile() {
    const auto identifier = Bundle::mainIdentifier();
    if (!identifier || !namesAFile(*identifier)) {
        // NSFileWriteInvalidFileNameError
        throw Error(std::string(NSCocoaErrorDomain), 514,
                    {{std::string(NSLocalizedDescriptionKey),
                      std::string("The settings file cannot be named without a valid bundle identifier.")}});
    }
    return Folders::userConfiguration() / (*identifier + ".conf");
}

void SettingsFileUserDefaults::load() {
    // A write killed half-way leaves its hidden temporary behind, as large as the settings.
    removeStaleTemporaries(file_);
    auto stored = readStoredSettingsFile(file_);
    switch (stored.state) {
        // Starts with no entries; the first change creates the file.
        case StoredSettingsFile::State::absent:
            return;
        // damagedFileInPlace_ stays false here, so later changes still go on to
        // writeFileAtomically and its errors are logged.
        case StoredSettingsFile::State::inTheWay:
            logger().error({"The settings path holds ", stored.what,
                            ", which is left as it is; the settings are kept in memory only."});
            return;
        case StoredSettingsFile::State::unreadable:
            logger().error({"The settings file could not be read: ", posixError(stored.error)->localizedDescription()});
            moveDamagedFileOutOfTheWay();
            return;
        case StoredSettingsFile::State::read:
            break;
    }
    auto contents = parseSettingsFile(stored.bytes);
    // Taken over before the check for problems, so that the entries that did read survive a
    // damaged file.
    entries_ = std::move(contents.entries);
    if (contents.isWhole()) return;
    logProblems(contents.problems);
    moveDamagedFileOutOfTheWay();
    // What was salvaged goes back to the path at once, so the next start reads it too.
    if (!damagedFileInPlace_ && !entries_.empty()) writeToDisk();
}

// Sets the flag on success as well as on failure, so a retry that works lets writing resume.
void SettingsFileUserDefaults::moveDamagedFileOutOfTheWay() {
    try {
        const auto aside = moveDamagedFileAside(file_, clock_.now());
        damagedFileInPlace_ = false;
        logger().error({"The settings file that could not be read whole is kept as ", aside.filename().string()});
    } catch (const Error& error) {
        damagedFileInPlace_ = true;
        logger().error({"The settings file that could not be read whole cannot be moved aside (",
                        error.localizedDescription(), "); nothing is written over it."});
    }
}

std::optional<DefaultsValue> SettingsFileUserDefaults::storedObject(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    // Returns a copy, which stays valid once the lock is released and the entry changes.
    return found->second;
}

void SettingsFileUserDefaults::storeObject(std::string_view key, const DefaultsValue& value) {
    std::lock_guard lock(mutex_);
    // Compared and kept as text: storing true over "true" counts as no change.
    auto text = textOf(value);
    // The file already says so: rewriting it would only cost a flush to the disk, and some
    // keys (the no-text count on every delivered text) are set on a capture's way to the
    // clipboard.
    const auto found = entries_.find(key);
    if (found != entries_.end() && found->second == text) return;
    // The map changes before the disk is touched, so a failed write still leaves the new value
    // readable in this process.
    entries_.insert_or_assign(std::string(key), std::move(text));
    // The entry stays in the map, and later writes pass over it because serializeSettingsFile
    // leaves such keys out.
    if (!isStorableSettingsKey(key)) {
        logger().error({"A setting cannot be written under the key ", privateValue(std::string(key)),
                        "; it is kept in memory only."});
        return;
    }
    writeToDisk();
}

void SettingsFileUserDefaults::removeStoredObject(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    // Removing a key that is not there costs no write.
    if (found == entries_.end()) return;
    entries_.erase(found);
    writeToDisk();
}

// storeObject and removeStoredObject call this with mutex_ held. It must not lock again, as
// std::mutex is not recursive.
void SettingsFileUserDefaults::writeToDisk() {
    // Each change tries the move again. The next line then reads the flag afresh, since the
    // attempt may have cleared it.
    if (damagedFileInPlace_) moveDamagedFileOutOfTheWay();
    if (damagedFileInPlace_ || !makePrivateFolders(file_.parent_path())) return;
    try {
        writeFileAtomically(file_, serializeSettingsFile(entries_), 0600);
    } catch (const Error& error) {
        logger().error({"The settings could not be written to disk (", error.localizedDescription(),
                        "); the change is kept in memory for this session."});
    }
}

}  // namespace platform::desktop
