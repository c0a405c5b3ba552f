#pragma once

#include <QtGui/QTextDocument>

#include <string>
#include <utility>
#include <vector>

namespace corvane::bench {

// A laid-out document's text as shown: its lines top to bottom (a disc list item's first
// line led by "• ", as the bullet drawn beside it reads), and its paragraphs each on one
// line (blocks that never break keep their lines, as code does).
std::pair<std::vector<std::string>, std::vector<std::string>> laidOutText(const QTextDocument& document);

}  // namespace corvane::bench
