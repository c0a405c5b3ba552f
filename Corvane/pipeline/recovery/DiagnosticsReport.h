#pragma once

#include <optional>
#include <string>

namespace corvane::pipeline::TextRecognition {

// The report support asks for: that of the latest user reading, followed by the latest
// warm-up's when there was one ("\n\nStartup warm-up report:\n" between them). None before
// the first reading. Main thread.
std::optional<std::string> diagnosticsReport();

}  // namespace corvane::pipeline::TextRecognition
