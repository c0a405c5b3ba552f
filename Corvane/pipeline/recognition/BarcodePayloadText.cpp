#include "Corvane/pipeline/recognition/BarcodePayloadText.h"

#include <QStringList>

namespace corvane::pipeline {

std::optional<QString> barcodePayloadText(const std::vector<platform::vision::BarcodeObservation>& observations) {
    QStringList payloads;
    for (const auto& observation : observations) {
        if (!observation.payloadStringValue) continue;
        const auto payload = QString::fromStdString(*observation.payloadStringValue);
        // Blanks are no text, as in a reading: a clipboard of spaces helps nobody.
        if (payload.trimmed().isEmpty()) continue;
        if (!payloads.contains(payload)) payloads.append(payload);
    }
    if (payloads.isEmpty()) return std::nullopt;
    return payloads.join(u'\n');
}

}  // namespace corvane::pipeline
