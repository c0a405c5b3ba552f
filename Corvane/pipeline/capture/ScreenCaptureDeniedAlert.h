#pragma once

#include "platform/desktop/Alert.h"

namespace corvane::pipeline {

// The alert for a capture after screen access was already found missing once: "OK" first,
// "Open System Preferences" second. Not shown yet.
platform::desktop::Alert makeScreenCaptureDeniedAlert();

}  // namespace corvane::pipeline
