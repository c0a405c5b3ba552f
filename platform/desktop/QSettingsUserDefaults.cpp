/*
 * Keeps settings in an INI file through QSettings, converting between DefaultsValue and QVariant
 * on the way. The constructor prepares the folders and the file before it opens QSettings on them.
 * Reads and changes run under one mutex, and each change ends in writeToDisk() while that mutex is
 * still held. Trouble with the folders, the file or a sync is logged, not reported to the caller.
 */
#include "platform/desktop/QSettingsUserDefaults.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

const Logger& logger() {
    static const Logger channel = Logger::forCategory("Settings");
    return channel;
}

// The identifier becomes part of a path, so a slash must not get through: "org.example.app"
// passes, "a/b" does not.
bool namesAFile(const std::string& identifier) {
    if (identifier.empty() || identifier == "." || identifier == "..") return false;
    for (char c : identifier) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

// Creates the missing folders of `folder`, each private to the user.
void makePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // EEXIST is the usual answer for leading parts such as "/"; a folder that exists keeps its
        // mode. Another error ends the walk, as the deeper folders need this one.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            logger().error({"Could not create the settings folder: ", std::to_string(errno)});
            return;
        }
    }
}

// QSettings replaces the file through a temporary copy that takes over the permissions of
// the file it replaces, so a file made private here stays private across writes.
void makePrivateFile(const std::filesystem::path& file) {
    // There is no O_TRUNC, so settings already in the file survive. The mode given here counts
    // only when the call creates the file.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        logger().error({"Could not open the settings file: ", std::to_string(errno)});
        return;
    }
    // An existing file keeps its old mode through open(), so the mode is set again here, on the
    // very file that was opened.
    if (::fchmod(descriptor, 0600) != 0) logger().error({"Could not protect the settings file: ", std::to_string(errno)});
    ::close(descriptor);
}

QString qKey(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

// Values parsed from INI text arrive as strings, so a flag or number saved by an earlier run comes
// back through the QString case. Kinds not listed, such as the QStringList that an unquoted comma
// produces, give none.
std::optional<DefaultsValue> fromVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            return static_cast<std::int64_t>(value.toLongLong());
        case QMetaType::QString:
            return value.toString().toStdString();
        default:
            return std::nullopt;
    }
}

QVariant toVariant(const DefaultsValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return QVariant(*flag);
    // On 64-bit Linux int64_t is long, for which QVariant has no constructor of its own; the cast
    // picks the qlonglong one.
    if (const auto* number = std::get_if<std::int64_t>(&value)) return QVariant(static_cast<qlonglong>(*number));
    return QVariant(QString::fromStdString(std::get<std::string>(value)));
}

}  // namespace

QSettingsUserDefaults::QSettingsUserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    makePrivateFolders(file_.parent_path());
    // This must come before the first write through QSettings, which would otherwise create the
    // file with default permissions.
    makePrivateFile(file_);
    settings_ = std::make_unique<QSettings>(QString::fromStdString(file_.string()), QSettings::IniFormat);
    // QSettings otherwise posts itself a request to write later, which its own thread's event
    // loop would carry out outside our lock; every change is written under the lock instead.
    settings_->moveToThread(nullptr);
    if (settings_->status() != QSettings::NoError) {
        logger().error({"The settings file could not be read; the defaults apply."});
    }
}

QSettingsUserDefaults::~QSettingsUserDefaults() = default;

std::filesystem::path QSettingsUserDefaults::standardFile() {
    const auto identifier = Bundle::mainIdentifier();
    if (!identifier || !namesAFile(*identifier)) {
        // NSFileWriteInvalidFileNameError
        throw Error(std::string(NSCocoaErrorDomain), 514,
                    {{std::string(NSLocalizedDescriptionKey),
                      std::string("The settings file cannot be named without a valid bundle identifier.")}});
    }
    return Folders::userConfiguration() / (*identifier + ".conf");
}

std::optional<DefaultsValue> QSettingsUserDefaults::storedObject(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const QVariant value = settings_->value(qKey(key));
    // An invalid QVariant means that the key is absent, which is not worth a log entry; a value of
    // an unsupported kind is.
    if (!value.isValid()) return std::nullopt;
    auto converted = fromVariant(value);
    if (!converted) logger().notice({"The settings file holds a value of another kind under ", std::string(key)});
    return converted;
}

void QSettingsUserDefaults::storeObject(std::string_view key, const DefaultsValue& value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(qKey(key), toVariant(value));
    writeToDisk();
}

void QSettingsUserDefaults::removeStoredObject(std::string_view key) {
    std::lock_guard lock(mutex_);
    // QSettings also removes the sub-settings of a key: removing "a" takes "a/b" with it.
    settings_->remove(qKey(key));
    writeToDisk();
}

// Callers hold mutex_, which is not recursive, so this method must not lock it itself.
void QSettingsUserDefaults::writeToDisk() {
    // The file may have been deleted since; a new one must be private from the start.
    makePrivateFile(file_);
    // Besides writing pending changes, sync() takes in what other processes have changed in the
    // file meanwhile.
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        logger().error({"The settings could not be written to disk."});
    }
}

}  // namespace platform
