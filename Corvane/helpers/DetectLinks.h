#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::helpers {

// The links in a text, in text order: addresses with a scheme ("https://…", "mailto:…"),
// e-mail addresses and bare domain names whose last label is a top-level domain of the
// public-suffix list. Each becomes a URL made from the text as written, so a bare domain
// or an e-mail address has no scheme. Absent (not empty) when there is none.
std::optional<QList<QUrl>> detectLinks(const QString& text);

}  // namespace corvane::helpers
