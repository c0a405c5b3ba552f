#pragma once

namespace corvane::app {

// What the whole program runs on, installed in this order once the QApplication exists: the
// main executor on its event loop, a clean quit on SIGTERM and SIGINT and as the
// application's terminator, the display counts, the user's settings file and the reading
// back ends (Tesseract for text, ZXing for codes).
void installEventLoopServices();
void installSettingsAndBackEnds();

}  // namespace corvane::app
