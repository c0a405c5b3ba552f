#pragma once

#include <filesystem>
#include <stop_token>
#include <string>

namespace corvane::helpers {

// The application's own folder: <user Application Support>/<bundle identifier>. It holds the
// screenshot file of the screen capturer. Making a manager creates nothing.
struct ApplicationFolderManager {
    // Stops the program when the user's Application Support folder cannot be determined.
    ApplicationFolderManager();

    // Creates the folder and its missing parents; a failure is ignored.
    void createDirectory() const;

    // Removes the named file from the folder when it is there; a failure is ignored.
    void deleteFile(const std::string& name) const;

    // The rectangle recorded in the named screenshot file of the folder (readScreenCaptureRect,
    // which may throw platform::CancellationError on a stop).
    std::string screenCaptureRect(const std::string& fileName, const std::stop_token& stopToken = {}) const;

    std::filesystem::path appSupportUrl;
};

}  // namespace corvane::helpers
