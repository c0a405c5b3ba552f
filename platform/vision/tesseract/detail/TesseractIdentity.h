#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::vision {

// Names a Tesseract engine of version `engineVersion` reading the models in `tessdata`:
// "tesseract-<version>-<16 hexadecimal digits>", the digits a hash of the names, sizes
// and modification times of the folder's *.traineddata files in name order, so that any
// model added, removed or replaced gives a new name. Characters of the version outside
// ASCII letters, digits, "." and "-" become "_". None when the version is empty, the
// folder cannot be listed or holds no model.
std::optional<std::string> tesseractIdentity(std::string_view engineVersion, const std::filesystem::path& tessdata);

// The same for the linked Tesseract library.
std::optional<std::string> tesseractIdentity(const std::filesystem::path& tessdata);

}  // namespace platform::vision
