#pragma once

#include "platform/desktop/Alert.h"

#include <string>

namespace corvane::pipeline::TextRecognition {

// What the failure alert's "Copy Diagnostics" button does: puts one fixed report on the
// clipboard at each press, without closing the alert. The alert keeps it until it closes.
class RecognitionDiagnosticsCopyAction {
public:
    explicit RecognitionDiagnosticsCopyAction(std::string report) : report_(std::move(report)) {}

    const std::string& report() const { return report_; }

    // Clears the clipboard and puts the report on it as plain text. Gives the pressed
    // button's new label: "Diagnostics Copied" when the clipboard took the report, else
    // "Couldn’t Copy — Try Again" (and the clipboard stays empty). Main thread.
    platform::desktop::AlertButtonLabel copyDiagnostics() const;

private:
    std::string report_;
};

}  // namespace corvane::pipeline::TextRecognition
