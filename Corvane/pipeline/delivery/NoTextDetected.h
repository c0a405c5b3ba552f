#pragma once

namespace corvane::pipeline {

// The end of every reading that found no text: the progress goes, then the first two in a
// row say so in a HUD; from the third on, the screen-recording troubleshooting alert comes up
// instead, until a delivered text ends the run. The clipboard is left alone. Main thread.
void handleNoTextDetected();

// Runs the troubleshooting alert; "Open System Settings" opens the screen-recording settings
// and quits. Main thread.
void presentScreenRecordingTroubleshooting();

}  // namespace corvane::pipeline
