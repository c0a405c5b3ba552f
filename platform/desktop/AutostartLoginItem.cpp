#include "platform/desktop/AutostartLoginItem.h"

#include "platform/desktop/AutostartEntry.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <exception>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace platform::desktop {
namespace {

namespace fs = std::filesystem;

const Logger& logger() {
    static const Logger instance = Logger::forCategory("LoginItem");
    return instance;
}

// A desktop entry is a few hundred bytes; anything far larger is not one of ours.
constexpr std::streamsize kLargestEntry = 64 * 1024;

std::optional<AutostartEntry> readEntry(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string contents(static_cast<std::size_t>(kLargestEntry) + 1, '\0');
    file.read(contents.data(), kLargestEntry + 1);
    if (file.bad() || file.gcount() > kLargestEntry) return std::nullopt;
    contents.resize(static_cast<std::size_t>(file.gcount()));
    return AutostartEntry::parse(contents);
}

// Makes a removal in `folder` survive a crash, as the atomic write does for a new entry.
void flushFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

AutostartLoginItem::AutostartLoginItem(fs::path folder, std::string fileName, fs::path executable,
                                       std::string displayName)
    : folder_(std::move(folder)),
      fileName_(std::move(fileName)),
      executable_(std::move(executable)),
      displayName_(std::move(displayName)) {}

AutostartLoginItem AutostartLoginItem::forRunningProgram() {
    auto desktopId = QGuiApplication::desktopFileName();
    if (desktopId.isEmpty()) desktopId = QCoreApplication::applicationName();
    return AutostartLoginItem(Folders::userConfiguration() / "autostart", desktopId.toStdString() + ".desktop",
                              QCoreApplication::applicationFilePath().toStdString(),
                              QGuiApplication::applicationDisplayName().toStdString());
}

bool AutostartLoginItem::isEnabled() const {
    const auto entry = readEntry(entryPath());
    return entry && entry->starts(executable_) && entry->startsAtLogin();
}

// Only an entry of ours that is on is ever removed: someone else's entry under our name does
// not start us and is not ours to delete.
bool AutostartLoginItem::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return true;
    return enabled ? writeEntry() : removeEntry();
}

bool AutostartLoginItem::writeEntry() const {
    try {
        fs::create_directories(folder_);
        // What an earlier write that was killed half-way left in the shared autostart folder.
        removeStaleTemporaries(entryPath());
        writeFileAtomically(entryPath(), AutostartEntry::contents(executable_, displayName_), 0644);
        return true;
    } catch (const std::exception& error) {
        logger().error({"Could not write the autostart entry: ", privateValue(error.what())});
        return false;
    }
}

bool AutostartLoginItem::removeEntry() const {
    std::error_code error;
    if (!fs::remove(entryPath(), error) && error) {
        logger().error({"Could not remove the autostart entry: ", privateValue(error.message())});
        return false;
    }
    flushFolder(folder_);
    return true;
}

}  // namespace platform::desktop
