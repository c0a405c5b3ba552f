#include "Corvane/pipeline/recovery/RecognitionDiagnosticsCopyAction.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Pasteboard.h"

namespace corvane::pipeline::TextRecognition {

platform::desktop::AlertButtonLabel RecognitionDiagnosticsCopyAction::copyDiagnostics() const {
    auto& pasteboard = *platform::desktop::Desktop::services().pasteboard;
    const QString text = QString::fromStdString(report_);
    pasteboard.clearContentsAndDeclareString();
    pasteboard.setString(text);
    // The clipboard gives no verdict of its own: it took the report when it reads back as
    // the report.
    if (pasteboard.string() != text) return {QStringLiteral("Couldn’t Copy — Try Again")};
    return {QStringLiteral("Diagnostics Copied"), QStringLiteral("Diagnostics copied to clipboard")};
}

}  // namespace corvane::pipeline::TextRecognition
