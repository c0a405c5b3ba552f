#pragma once

namespace corvane::pipeline {

class ImportPasteboard;

// Hands what a pasteboard brings for import to the receiver: a PNG image before a JPEG one
// before a PDF document. False when nothing was handed on: a capture or an import runs, or
// the pasteboard holds none of the three. Main thread.
bool readSelectionFromPasteboard(const ImportPasteboard& pasteboard);

}  // namespace corvane::pipeline
