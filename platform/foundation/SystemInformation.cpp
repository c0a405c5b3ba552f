/*
 * Finds the processor's name in a cpuinfo-style text file, and separately holds one process-wide
 * source of display counts behind a mutex.
 */
#include "platform/foundation/SystemInformation.h"

#include <fstream>
#include <mutex>

namespace platform {
namespace {

std::mutex displayMutex;
std::shared_ptr<const DisplayCounts> displaySource;

// For the name "model name", a line "model name : Foo" gives "Foo" and "model name2: Foo" gives
// nullopt. A field with nothing after its colon gives an empty string, which still counts as
// found.
std::optional<std::string> fieldValue(const std::string& line, const std::string& name) {
    if (line.compare(0, name.size(), name) != 0) return std::nullopt;
    auto colon = line.find(':', name.size());
    if (colon == std::string::npos) return std::nullopt;
    // Only tabs and spaces may stand between the field's name and its colon.
    if (line.find_first_not_of(" \t", name.size()) != colon) return std::nullopt;
    auto start = line.find_first_not_of(' ', colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

std::optional<std::string> readCpuBrand(const std::filesystem::path& cpuinfo) {
    std::ifstream in(cpuinfo);
    if (!in) return std::nullopt;
    std::optional<std::string> processor;
    std::string line;
    while (std::getline(in, line)) {
        if (auto value = fieldValue(line, "model name")) return value;
        // The first such line is only remembered, as a "model name" further down still wins.
        if (!processor) processor = fieldValue(line, "Processor");
    }
    return processor;
}

std::shared_ptr<const DisplayCounts> displayCounts() {
    std::lock_guard lock(displayMutex);
    // The caller's copy keeps the source alive even if another replaces it meanwhile.
    return displaySource;
}

void setDisplayCounts(std::shared_ptr<const DisplayCounts> counts) {
    std::lock_guard lock(displayMutex);
    displaySource = std::move(counts);
}

}  // namespace platform
