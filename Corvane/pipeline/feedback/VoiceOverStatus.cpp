/*
 * Answers whether a screen reader runs by asking one process-wide status object, made on the first
 * question unless one was set. The answer itself is not kept: each call asks the object anew.
 */
#include "Corvane/pipeline/feedback/VoiceOverStatus.h"

#include "platform/desktop/AtSpiScreenReaderStatus.h"

namespace corvane::pipeline {
namespace {

std::shared_ptr<const platform::desktop::ScreenReaderStatus>& processStatus() {
    static std::shared_ptr<const platform::desktop::ScreenReaderStatus> status;
    return status;
}

}  // namespace

bool isVoiceOverRunning() {
    auto& status = processStatus();
    if (!status) status = std::make_shared<platform::desktop::AtSpiScreenReaderStatus>();
    return status->isScreenReaderRunning();
}

void setVoiceOverStatus(std::shared_ptr<const platform::desktop::ScreenReaderStatus> status) {
    processStatus() = std::move(status);
}

}  // namespace corvane::pipeline
