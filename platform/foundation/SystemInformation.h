#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The processor's brand string as the system reports it, raw (the "model name" of
// /proc/cpuinfo, else its "Processor" line on older ARM kernels). Absent when neither
// is there or the file cannot be read. Callers apply their own checks to the bytes.
std::optional<std::string> readCpuBrand(const std::filesystem::path& cpuinfo = "/proc/cpuinfo");

// Counts of displays, answered by the desktop layer. Without a desktop both are absent.
class DisplayCounts {
public:
    virtual ~DisplayCounts() = default;
    virtual std::optional<std::uint32_t> onlineDisplayCount() const = 0;
    virtual std::optional<std::uint32_t> activeDisplayCount() const = 0;
};

// The process's display-count source; null until the desktop layer sets one.
std::shared_ptr<const DisplayCounts> displayCounts();
void setDisplayCounts(std::shared_ptr<const DisplayCounts> counts);

}  // namespace platform
