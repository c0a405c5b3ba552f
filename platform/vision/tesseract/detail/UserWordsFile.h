#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::vision {

// The custom words of a reading, written where Tesseract can load them as its user-words
// list: a file of one word a line in a folder of its own under the temporary folder, both
// readable by the user alone (0700 and 0600, created by mkdtemp and mkostemp so nobody can
// put a file of theirs in its place). The words can be private, so the file lives only
// while the model is being loaded: the destructor removes file and folder.
class UserWordsFile {
public:
    // Throws the POSIX error (Foundation form) when the file cannot be written.
    explicit UserWordsFile(const std::vector<std::string>& words);
    ~UserWordsFile();
    UserWordsFile(const UserWordsFile&) = delete;
    UserWordsFile& operator=(const UserWordsFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

}  // namespace platform::vision
