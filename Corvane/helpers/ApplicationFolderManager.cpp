/*
 * Fixes one folder path when a manager is made and resolves the file names given to the other
 * calls against it. Only a failed lookup of the parent folder ends the program; file system errors
 * while creating or deleting go into an error code that is dropped.
 */
#include "Corvane/helpers/ApplicationFolderManager.h"

#include "Corvane/helpers/AppBundle.h"
#include "Corvane/helpers/ScreenCaptureRect.h"
#include "platform/foundation/Folders.h"

#include <cstdio>
#include <cstdlib>

namespace corvane::helpers {
namespace {

// Being noreturn, it lets the catch branch of applicationSupportFolder() end without a path to
// return.
[[noreturn]] void fatalError(const char* message) {
    std::fprintf(stderr, "Fatal error: %s\n", message);
    std::abort();
}

std::filesystem::path applicationSupportFolder() {
    try {
        return platform::Folders::userApplicationSupport();
    } catch (...) {
        fatalError("Unable to access Application Support directory - critical system directory missing");
    }
}

}  // namespace

ApplicationFolderManager::ApplicationFolderManager()
    : appSupportUrl(applicationSupportFolder() / appBundleIdentifier()) {}

void ApplicationFolderManager::createDirectory() const {
    std::error_code ignored;
    std::filesystem::create_directories(appSupportUrl, ignored);
}

void ApplicationFolderManager::deleteFile(const std::string& name) const {
    std::error_code ignored;
    std::filesystem::remove(appSupportUrl / name, ignored);
}

std::string ApplicationFolderManager::screenCaptureRect(const std::string& fileName,
                                                       const std::stop_token& stopToken) const {
    return readScreenCaptureRect(appSupportUrl / fileName, stopToken);
}

}  // namespace corvane::helpers
