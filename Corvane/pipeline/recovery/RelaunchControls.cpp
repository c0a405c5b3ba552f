/*
 * Keeps one set of controls for the process; registering replaces the whole set, so parts missing
 * from the new value are dropped.
 */
#include "Corvane/pipeline/recovery/RelaunchControls.h"

#include <utility>

namespace corvane::pipeline::TextRecognition {
namespace {

RelaunchControls& registered() {
    static RelaunchControls controls;
    return controls;
}

}  // namespace

void setRelaunchControls(RelaunchControls controls) { registered() = std::move(controls); }

const RelaunchControls& relaunchControls() { return registered(); }

}  // namespace corvane::pipeline::TextRecognition
