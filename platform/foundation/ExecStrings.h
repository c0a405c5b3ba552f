#pragma once

#include <string>
#include <vector>

namespace platform {

// A list of strings in the form exec and posix_spawn take an argv or envp in: a pointer to
// each string, then a null. The strings live here, so the pointers hold while this does.
class ExecStrings {
public:
    explicit ExecStrings(std::vector<std::string> strings);
    ExecStrings(const ExecStrings&) = delete;
    ExecStrings& operator=(const ExecStrings&) = delete;

    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

}  // namespace platform
