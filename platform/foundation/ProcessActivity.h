#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The options of a process activity, with the platform's bit values.
namespace ActivityOptions {
inline constexpr std::uint64_t idleDisplaySleepDisabled = 1ULL << 40;
inline constexpr std::uint64_t idleSystemSleepDisabled = 1ULL << 20;
inline constexpr std::uint64_t suddenTerminationDisabled = 1ULL << 14;
inline constexpr std::uint64_t automaticTerminationDisabled = 1ULL << 15;
inline constexpr std::uint64_t userInitiated = 0x00FFFFFFULL | idleSystemSleepDisabled;
inline constexpr std::uint64_t userInitiatedAllowingIdleSystemSleep = userInitiated & ~idleSystemSleepDisabled;
}  // namespace ActivityOptions

// Tells the system, for the lifetime of the object, that the process is doing work of the
// given kind. Linux throttles no idle application and ends none on its own, so there is
// nothing to switch off: the activity is only counted. No sleep inhibitor is taken, so
// idle system sleep stays allowed whatever the options say.
class ProcessActivity {
public:
    ProcessActivity(std::uint64_t options, std::string reason);
    ~ProcessActivity();
    ProcessActivity(const ProcessActivity&) = delete;
    ProcessActivity& operator=(const ProcessActivity&) = delete;

    std::uint64_t options() const { return options_; }
    const std::string& reason() const { return reason_; }

    // The activities of the process that have begun and not yet ended.
    static int activeCount();

private:
    std::uint64_t options_;
    std::string reason_;
};

}  // namespace platform
