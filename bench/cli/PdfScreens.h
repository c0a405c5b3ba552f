#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// Pages of prose with bullets, quotes and dashes, and of code, laid out by QTextDocument,
// written as PDF by QPdfWriter and rendered by poppler at 96 dpi, as a PDF viewer shows them
// at 100 %: pdf-prose, pdf-code; and the title block of an A1 site plan in letters of 60 and
// 36 points, rendered at the import's resolution as `corvane FILE` reads it: pdf-poster. The
// expected lines are the document layout's own lines; the running text has each paragraph
// on one line.
std::vector<CapturedScreen> capturedPdfScreens();

}  // namespace corvane::bench
