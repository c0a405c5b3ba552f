/*
 * Asks the default recognizer for its identity and cleans it into one path component. A missing
 * identity, an unusable one and a standard exception all end as nullopt, so callers have a single
 * "no build" case.
 */
#include "TextRecognitionSupport/cache/SystemBuild.h"

#include "platform/vision/Recognizer.h"

#include <climits>
#include <exception>

namespace corvane {
namespace {

bool isFolderSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == '+';
}

}  // namespace

std::optional<std::string> RecognitionCache::systemBuildFolderName(std::string_view identity) {
    while (!identity.empty() && identity.front() == '.') identity.remove_prefix(1);
    // Measured after the dots are gone; the replacement below keeps the length. "..a/b" becomes
    // "a/b" and then "a_b".
    if (identity.empty() || identity.size() > NAME_MAX) return std::nullopt;
    std::string name(identity);
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores.
    for (char& c : name) {
        if (!isFolderSafe(c)) c = '_';
    }
    return name;
}

std::optional<std::string> RecognitionCache::currentSystemBuild() {
    try {
        const auto identity = platform::vision::defaultRecognizer()->identity();
        if (!identity) return std::nullopt;
        return systemBuildFolderName(*identity);
    } catch (const std::exception&) {
        // A recognizer that breaks its promise not to throw still just has no build.
        return std::nullopt;
    }
}

}  // namespace corvane
