// Feeds arbitrary bytes to the settings file reader, the one place where a file the user
// (or anything else) may have changed is taken apart, and checks that whatever it reads
// goes through the writer and back unchanged. The same bytes, taken as keys and values,
// check the writer on text no reader produced.
#include "platform/desktop/SettingsFileFormat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using platform::desktop::isStorableSettingsKey;
using platform::desktop::parseSettingsFile;
using platform::desktop::serializeSettingsFile;
using platform::desktop::SettingsEntries;

void requireRoundTrip(const SettingsEntries& entries) {
    const std::string file = serializeSettingsFile(entries);
    const auto again = parseSettingsFile(file);
    if (!again.isWhole() || again.entries != entries) __builtin_trap();
    if (serializeSettingsFile(again.entries) != file) __builtin_trap();
}

void checkReader(const std::string& bytes) {
    const auto contents = parseSettingsFile(bytes);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (const auto& problem : contents.problems) {
        if (problem.line == 0 || problem.line > lines || problem.reason.empty()) __builtin_trap();
    }
    for (const auto& [key, value] : contents.entries) {
        if (!isStorableSettingsKey(key)) __builtin_trap();
    }
    requireRoundTrip(contents.entries);
}

void checkWriter(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    SettingsEntries entries;
    while (provider.remaining_bytes() > 0) {
        auto key = provider.ConsumeRandomLengthString(64);
        auto value = provider.ConsumeRandomLengthString(256);
        if (isStorableSettingsKey(key)) entries.insert_or_assign(std::move(key), std::move(value));
    }
    requireRoundTrip(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReader(std::string(reinterpret_cast<const char*>(data), size));
    checkWriter(data, size);
    return 0;
}
