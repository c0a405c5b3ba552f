/*
 * Walks a laid-out QTextDocument block by block and turns it into the text a reader of the picture
 * should report, once as shown lines and once as paragraphs. The line breaks come from each
 * block's QTextLayout, so the document must already be laid out at its final width.
 */
#include "DocumentLines.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtGui/QTextList>

namespace corvane::bench {
namespace {

std::string cleaned(QString text) {
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text.trimmed().toStdString();
}

// The list draws the bullet and the block's own text lacks it, so it is added back; numbered and
// other list styles get no marker.
std::string bulletOf(const QTextBlock& block) {
    const QTextList* list = block.textList();
    return list && list->format().style() == QTextListFormat::ListDisc ? "\xE2\x80\xA2 " : "";
}

}  // namespace

std::pair<std::vector<std::string>, std::vector<std::string>> laidOutText(const QTextDocument& document) {
    std::vector<std::string> lines, paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const bool code = block.blockFormat().nonBreakableLines();
        std::string paragraph;
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            std::string text = cleaned(block.text().mid(line.textStart(), line.textLength()));
            if (index == 0 && !text.empty()) text = bulletOf(block) + text;
            // Blank lines give nothing to read and enter neither result.
            if (text.empty()) continue;
            lines.push_back(text);
            if (code) {
                paragraphs.push_back(text);
            } else {
                // Wrapped lines are rejoined with one space, since cleaned() trimmed the space at
                // the break.
                paragraph += (paragraph.empty() ? "" : " ") + text;
            }
        }
        if (!paragraph.empty()) paragraphs.push_back(paragraph);
    }
    return {lines, paragraphs};
}

}  // namespace corvane::bench
