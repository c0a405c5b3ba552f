#pragma once

#include <string_view>

namespace corvane::pipeline {

// Two Boolean settings with no typed key: read straight from the standard user defaults,
// never written by the program and never registered, so an absent value reads as false.
namespace PlainSettings {

inline constexpr std::string_view soundKey = "Sound";
inline constexpr std::string_view disableOCRWarmUpKey = "CorvaneDisableOCRWarmUp";

// True: the screenshot tool runs with "-x" and plays no sound.
bool sound();
// True: no warm-up, no backup copy of the model cache and no cache check.
bool disableOCRWarmUp();

}  // namespace PlainSettings

}  // namespace corvane::pipeline
