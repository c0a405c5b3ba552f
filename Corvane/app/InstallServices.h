#pragma once

namespace corvane::app {

// What the whole program runs on, installed in this order once the QApplication exists: the
// main executor on its event loop, a clean quit on SIGTERM and SIGINT and as the
// application's terminator, the display counts, the user's settings file and the reading
// back ends (Tesseract for text, ZXing for codes).
void installEventLoopServices();
void installSettingsAndBackEnds();

// The way out, in the order the work needs: every piece of work on the shared worker pools
// (readings, imports, the warm-up) is asked to stop at its next stop point and waited for;
// only then are the reading back ends let go, while everything their engines use at their
// end still lives. Later calls do nothing. Main thread, once the event loop has returned or
// the process is in exit(). Work still under way 1.5 s after the call (an engine's page layout
// has no stop point) does not hold the quit: the process then ends at once with `status`.
void stopWorkAndBackEnds(int status);

// Has stopWorkAndBackEnds() run whenever this thread ends the process through exit(), also
// an exit() from deep inside the event loop (Qt's X11 layer calls exit(1) when the display
// goes away), before any object of static storage duration is destroyed. Main thread, at
// start-up.
void stopWorkAndBackEndsAtExit();

}  // namespace corvane::app
