#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::helpers {

// The links in a text, in text order: addresses with a scheme ("https://…", "mailto:…"),
// e-mail addresses, bare domain names whose last label is a top-level domain of the
// public-suffix list, and "localhost" or an IPv4 address with a port. Each becomes a URL
// made from the text as written, so a bare address or an e-mail address has no scheme; a
// bare address with a port becomes a reference without scheme ("//example.com:8080/…"),
// since as written its host would read as a scheme. Absent (not empty) when there is none.
std::optional<QList<QUrl>> detectLinks(const QString& text);

}  // namespace corvane::helpers
