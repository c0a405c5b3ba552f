/*
 * Derives a name for an engine and its models from the version string and file metadata, without
 * opening a model. The overload for the linked library fetches the version and hands over to the
 * other, which lists the models, feeds them into one running hash and joins the digits to the
 * cleaned version. A failure on the way gives no name instead of one built from partial data.
 */
#include "platform/vision/tesseract/detail/TesseractIdentity.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace platform::vision {
namespace {

namespace fs = std::filesystem;

// FNV-1a: the identity must come out the same in every run and every build of the
// program, which std::hash does not promise.
class Fnv1a {
public:
    void add(std::string_view bytes) {
        for (char byte : bytes) {
            // The cast keeps bytes above 127 from being sign-extended into the upper bits where
            // char is signed.
            value_ ^= static_cast<unsigned char>(byte);
            value_ *= 1099511628211ULL;
        }
    }
    std::string hex() const {
        // Sixteen digits and the terminating null; zero padding keeps the length constant for
        // small values.
        char text[17] = {};
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

private:
    std::uint64_t value_ = 14695981039346656037ULL;
};

// Not reversible: "5.3+a" and "5.3_a" both come out as "5.3_a".
std::string folderSafe(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-';
        if (!allowed) c = '_';
    }
    return safe;
}

// The models' names, sorted; none when the folder cannot be listed.
std::optional<std::vector<std::string>> modelNames(const fs::path& tessdata) {
    std::vector<std::string> names;
    std::error_code error;
    // The error is tested first, since a failed open or increment also ends the iteration; the
    // check after the loop tells that from a finished listing.
    for (fs::directory_iterator it(tessdata, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".traineddata") names.push_back(it->path().filename().string());
    }
    if (error) return std::nullopt;
    // Directory order is unspecified, and the hash depends on the order of its input.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds one model's name, size and modification time; false when it cannot be read.
bool addModel(Fnv1a& hash, const fs::path& tessdata, const std::string& name) {
    struct stat status {};
    // stat follows symbolic links, so a linked model counts with its target's size and time.
    if (::stat((tessdata / name).c_str(), &status) != 0) return false;
    hash.add(name);
    // The explicit length matters: built from "\0" alone, the view would be empty. A file name
    // cannot hold a null, so it marks where the name ends.
    hash.add(std::string_view("\0", 1));
    hash.add(std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
             std::to_string(status.st_mtim.tv_nsec) + "\n");
    return true;
}

}  // namespace

std::optional<std::string> tesseractIdentity(std::string_view engineVersion, const fs::path& tessdata) {
    if (engineVersion.empty()) return std::nullopt;
    const auto names = modelNames(tessdata);
    if (!names || names->empty()) return std::nullopt;
    Fnv1a hash;
    for (const auto& name : *names) {
        if (!addModel(hash, tessdata, name)) return std::nullopt;
    }
    return "tesseract-" + folderSafe(engineVersion) + "-" + hash.hex();
}

std::optional<std::string> tesseractIdentity(const fs::path& tessdata) {
    const char* version = tesseract::TessBaseAPI::Version();
    return tesseractIdentity(version != nullptr ? version : "", tessdata);
}

}  // namespace platform::vision
