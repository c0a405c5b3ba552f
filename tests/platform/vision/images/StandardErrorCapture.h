#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

namespace platform::vision {

// While alive, whatever the process writes on file descriptor 2 (C and C++ streams and
// libraries writing to it directly alike) lands in a temporary file instead.
class StandardErrorCapture {
public:
    StandardErrorCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        if (file_ != nullptr) {
            saved_ = dup(2);
            if (saved_ >= 0) dup2(fileno(file_), 2);
        }
    }
    ~StandardErrorCapture() {
        restore();
        if (file_ != nullptr) std::fclose(file_);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    bool active() const { return file_ != nullptr && saved_ >= 0; }

    // Ends the capture and returns what was written meanwhile.
    std::string text() {
        restore();
        std::string captured;
        if (file_ == nullptr) return captured;
        std::rewind(file_);
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file_)) > 0) captured.append(buffer, read);
        return captured;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

}  // namespace platform::vision
