#pragma once

#include <QStringList>

#include <cstdint>
#include <string>

namespace corvane::pipeline::TextRecognition {

// Whether warm-ups and the cache upkeep run at all: not when the setting
// "CorvaneDisableOCRWarmUp" is on or the program was started with "--disable-ocr-warm-up".
// Worked out once, on first use. Main thread.
bool isWarmUpEnabled();
bool warmUpEnabled(bool disabledBySetting, const QStringList& launchArguments);

// The warm-up's state word (see WarmUpStatus). Main thread.
const std::string& warmUpStatus();

// The route text every reading hands to the recognition engine. Main thread.
std::string traceDescription(std::int64_t gateWaitMilliseconds, const std::string& source,
                             const std::string& priority);

// Starts a warm-up reading of the compiled-in sample for `reason` unless one was started
// and not cleared since; returns at once. Main thread.
void startWarmUp(const std::string& reason);

}  // namespace corvane::pipeline::TextRecognition
