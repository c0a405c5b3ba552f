#pragma once

#include <QString>

namespace corvane::pipeline {

// The rule for opening a link found in outside text (words read off the screen, the payload
// of a scanned code): when link opening is on, the first link of `text` is opened when the
// text holds at most 70 characters besides it. A link written without a scheme opens as a
// mail link when it holds "@", else over https; a host with a port ("example.com:8080",
// "localhost:3000") always over https, its port kept. Only web and mail links are ever opened:
// a link of any other scheme (file, ssh, a program's own) could start a program with
// arguments chosen by whoever wrote the text. Main thread.
void openFirstLink(const QString& text);

// Whether links of this scheme are opened: http, https and mailto, in any case.
bool isOpenableLinkScheme(const QString& scheme);

}  // namespace corvane::pipeline
