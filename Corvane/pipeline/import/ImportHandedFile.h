#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace corvane::pipeline {

// The largest file an import reads. A phone's photo or scan is a few megabytes; a file
// many times that size is not what the import is for, and it would sit in memory whole
// while it is read.
inline constexpr std::size_t kMaximumImportFileSize = 64 * 1024 * 1024;

enum class HandedFileImport { began, busy, missing, unreadable };

// Imports a file handed to Corvane ("Open With", or a path on the command line): its bytes,
// typed by their content as PNG, JPEG or PDF, go to readSelectionFromPasteboard. While a
// capture or an import runs the file is refused unread (busy) and the HUD "Busy: File Not
// Opened" says so: the file came from outside, where nothing else would show that it was
// not read. A file that does not exist (missing), or that cannot be read, is no regular file
// (links are followed to regular files only), is larger than kMaximumImportFileSize or is
// none of the three types (unreadable), shows "Failed". Main thread.
HandedFileImport importHandedFile(const std::filesystem::path& file);

// The same check of the file alone, showing and logging nothing (the caller says why): none
// when an import would read it, missing or unreadable when it would not. Any thread.
std::optional<HandedFileImport> refusalOfHandedFile(const std::filesystem::path& file);

// The HUD of a handed file refused because Corvane is busy.
void showHandedFileBusy();

}  // namespace corvane::pipeline
