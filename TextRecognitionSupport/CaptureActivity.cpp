#include "TextRecognitionSupport/CaptureActivity.h"

#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/Uuid.h"

namespace corvane {

CaptureActivity::~CaptureActivity() { progressTask_.cancel(); }

CaptureActivity& CaptureActivity::shared() {
    static auto* activity = new CaptureActivity();
    return *activity;
}

std::optional<std::string> CaptureActivity::beginSelection() {
    if (operationID_) return std::nullopt;
    operationID_ = platform::makeUUIDString();
    phase_ = Phase::selecting;
    changed();
    return operationID_;
}

void CaptureActivity::beginRecognition(const std::string& id, bool showProgress) {
    if (operationID_ != id || phase_ != Phase::selecting) return;
    phase_ = Phase::recognizing;
    changed();
    if (!showProgress) return;
    // The timer is cancelled when the operation ends or this object goes, and it checks
    // the identifier again, so a late firing cannot touch a newer operation.
    progressTask_ = executor().schedule(progressDelay, [this, id] { showProgressIfStillReading(id); });
}

void CaptureActivity::hideProgress() {
    progressTask_.cancel();
    progressTask_ = {};
    if (!isShowingProgress_) return;
    isShowingProgress_ = false;
    changed();
}

void CaptureActivity::finish(const std::string& id) {
    if (operationID_ != id) return;
    progressTask_.cancel();
    progressTask_ = {};
    isShowingProgress_ = false;
    operationID_.reset();
    phase_ = Phase::idle;
    changed();
}

platform::MainExecutor& CaptureActivity::executor() const {
    return executor_ != nullptr ? *executor_ : platform::mainExecutor();
}

void CaptureActivity::showProgressIfStillReading(const std::string& id) {
    if (operationID_ != id || phase_ != Phase::recognizing) return;
    isShowingProgress_ = true;
    changed();
}

void CaptureActivity::changed() const {
    // A copy, so that a listener may replace the callback while it runs.
    if (const auto listener = onChange) listener();
}

}  // namespace corvane
