#pragma once

#include "bench/BenchmarkImage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::bench {

struct FolderImages {
    std::vector<BenchmarkImage> images;     // by name
    std::vector<std::string> withoutText;  // PNG files with no NAME.txt beside them
};

// The PNG files of `folder` (NAME.png, not its subfolders) with the expected text of the
// NAME.txt beside each, and the running text of a NAME.joined.txt where there is one. Throws std::runtime_error when the folder cannot be read.
FolderImages readFolderImages(const std::filesystem::path& folder);

}  // namespace corvane::bench
