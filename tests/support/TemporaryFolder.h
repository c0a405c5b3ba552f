#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

// A fresh folder under the system's temporary folder, removed with everything in it
// (permissions restored first) when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

// Writes `contents` to `path`, creating missing parent folders.
void writeFile(const std::filesystem::path& path, const std::string& contents);
// The bytes of the file at `path`; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// The permission bits of `path` itself (a link is not followed); 0 when it is missing.
unsigned fileMode(const std::filesystem::path& path);
// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// Sets (or, with nullopt, unsets) an environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace corvane::test
