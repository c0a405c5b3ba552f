#pragma once

#include <QString>
#include <QUrl>

namespace corvane::shell {

// Where users reach the people behind the program: a support address and a web site. Both
// are settings ("SupportEmailAddress", "SupportWebSite") so that a packager or a fork can point
// them at their own, with the project's own as defaults.
namespace SupportContact {

QString emailAddress();
QUrl webSite();

// "mailto:" and the support address: what the feedback link opens.
QUrl mailLink();
// A new message to the support address with the subject "Corvane Feedback".
QUrl feedbackMail();
// `path` (starting with "/") on the web site, whatever the site's own path ends with.
QUrl webPage(const QString& path);

}  // namespace SupportContact

}  // namespace corvane::shell
