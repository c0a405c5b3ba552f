/*
 * Loads a folder of PNG files and the texts beside them into memory. pngFiles lists and sorts the
 * candidates, and readFolderImages then finds the texts of each by swapping the extension. A PNG
 * without an expected text is reported by name instead of ending the run.
 */
#include "bench/FolderImages.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace corvane::bench {
namespace {

template <typename Bytes>
Bytes fileContents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    Bytes contents;
    // The cast turns each char into the container's element type, so the byte 0xFF is stored as
    // 255 in a vector of std::uint8_t.
    std::transform(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>(),
                   std::back_inserter(contents), [](char byte) { return static_cast<typename Bytes::value_type>(byte); });
    return contents;
}

std::vector<std::filesystem::path> pngFiles(const std::filesystem::path& folder) {
    std::error_code error;
    // The error code covers opening the folder; a later step of the loop throws
    // std::filesystem::filesystem_error, which is a std::runtime_error too.
    std::filesystem::directory_iterator entries(folder, error);
    if (error) throw std::runtime_error("cannot read the folder " + folder.string() + ": " + error.message());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entries) {
        // The extension test is case-sensitive, so NAME.PNG is passed over.
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

FolderImages readFolderImages(const std::filesystem::path& folder) {
    FolderImages found;
    for (const auto& png : pngFiles(folder)) {
        auto text = std::filesystem::path(png).replace_extension(".txt");
        if (!std::filesystem::is_regular_file(text)) {
            found.withoutText.push_back(png.filename().string());
            continue;
        }
        const auto joined = std::filesystem::path(png).replace_extension(".joined.txt");
        found.images.push_back({png.stem().string(), fileContents<std::vector<std::uint8_t>>(png), png,
                                fileContents<std::string>(text), std::nullopt,
                                std::filesystem::is_regular_file(joined)
                                    ? std::optional<std::string>(fileContents<std::string>(joined))
                                    : std::nullopt});
    }
    return found;
}

}  // namespace corvane::bench
