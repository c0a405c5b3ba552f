#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"

#include <string_view>

namespace corvane::TextRecognitionRecovery {

// Judgements about an error that ended a recognition attempt. Each looks through a
// RecognitionFailure to its underlying error, then along the error chain (at most 8
// errors). None reads files or changes anything; all may run on any thread.

// A cancelled reading: a cancelled task, a cancelled request, a user or URL cancellation.
bool isCancellation(const platform::Error& error);

// Another recognition model or compute backend is worth trying.
bool isRecoverable(const platform::Error& error);

// 0 compute failure, 1 image refused as input, 2 file or input/output failure,
// 3 cancelled or anything else.
unsigned failureCategory(const platform::Error& error);

// A failure of the compute category: the failure alert offers a restart only for these.
bool isComputeFailure(const platform::Error& error);

// The text names a part of the machine-learning runtime.
bool mentionsComputeRuntime(std::string_view text);

// The diagnostics of a failure: its own for a RecognitionFailure, else a fresh record
// with route "U" and no attempts.
RecognitionDiagnostics diagnosticsForError(const platform::Error& error);

// The recovery layer's log channel.
const platform::Logger& logger();

}  // namespace corvane::TextRecognitionRecovery
