/*
 * Files imported bytes under the type their content shows; a file name plays no part. withContents
 * sniffs the head of the data and stores the whole under the type found. Unrecognized data leaves
 * the pasteboard empty, which importHandedFile takes as a refusal.
 */
#include "Corvane/pipeline/import/ImportPasteboard.h"

#include <QByteArray>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>

#include <optional>

namespace corvane::pipeline {
namespace {

// Shared MIME info recognizes each of the three by its leading magic, so only the first
// bytes are handed over, never a copy of the whole file.
constexpr qsizetype kSniffedBytes = 4096;

std::optional<ImportType> typeOfContent(const std::vector<std::uint8_t>& data) {
    // fromRawData makes no copy, so head must not outlive data. The minimum keeps short input
    // within bounds: 100 bytes give a head of 100, not 4096.
    const auto head = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                              static_cast<qsizetype>(std::min<std::size_t>(data.size(), kSniffedBytes)));
    const QMimeType type = QMimeDatabase().mimeTypeForData(head);
    if (type.inherits(QStringLiteral("image/png"))) return ImportType::png;
    if (type.inherits(QStringLiteral("image/jpeg"))) return ImportType::jpeg;
    if (type.inherits(QStringLiteral("application/pdf"))) return ImportType::pdf;
    return std::nullopt;
}

}  // namespace

ImportPasteboard ImportPasteboard::withContents(std::vector<std::uint8_t> data) {
    ImportPasteboard pasteboard;
    if (const auto type = typeOfContent(data)) pasteboard.setData(*type, std::move(data));
    return pasteboard;
}

void ImportPasteboard::setData(ImportType type, std::vector<std::uint8_t> data) { items_[type] = std::move(data); }

bool ImportPasteboard::canReadItemConforming(ImportType type) const { return items_.contains(type); }

// The pointer leads into items_, so it is good only while the pasteboard lives and keeps that
// item.
const std::vector<std::uint8_t>* ImportPasteboard::data(ImportType type) const {
    const auto item = items_.find(type);
    return item == items_.end() ? nullptr : &item->second;
}

}  // namespace corvane::pipeline
