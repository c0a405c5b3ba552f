/*
 * Puts a word list on disk by making a folder, then a file in it, then filling and closing that
 * file; a failed create or write removes what was already made and throws, since no destructor
 * runs for an object whose constructor threw.
 */
#include "platform/vision/tesseract/detail/UserWordsFile.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform::vision {
namespace {

// One word a line; a line break inside a word would smuggle in a second one.
std::string wordList(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) {
        // Such words are dropped whole: "ab", "" and "c\nd" give just "ab\n".
        if (word.empty() || word.find_first_of("\r\n") != std::string::npos) continue;
        text += word;
        text += '\n';
    }
    return text;
}

void writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text: if it takes 4 of 10 bytes, the next call starts at
        // byte 4 with 6 left.
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throwPosixError(errno);
        written += static_cast<std::size_t>(count);
    }
}

std::filesystem::path makePrivateFolder() {
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    if (error) throwPosixError(error.value());
    std::string pattern = (temporary / "corvane-words-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throwPosixError(errno);
    return pattern;
}

}  // namespace

UserWordsFile::UserWordsFile(const std::vector<std::string>& words) : folder_(makePrivateFolder()) {
    std::string pattern = (folder_ / "words-XXXXXX").string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        // Kept before the cleanup, as rmdir may overwrite errno.
        const int error = errno;
        ::rmdir(folder_.c_str());
        throwPosixError(error);
    }
    // By now mkostemp has replaced the Xs with the real name, which the catch block needs to
    // unlink the file.
    path_ = pattern;
    try {
        writeAll(descriptor, wordList(words));
    } catch (...) {
        ::close(descriptor);
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
        throw;
    }
    ::close(descriptor);
}

// The file goes first, because rmdir removes only an empty folder.
UserWordsFile::~UserWordsFile() {
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
}

}  // namespace platform::vision
