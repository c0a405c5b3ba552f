#pragma once

#include <QIcon>
#include <QString>

namespace corvane::shell {

// A preference pane's toolbar image: the program's own picture ":/<resourceName>" when it
// carries one, else the desktop theme's icon `themeName` (a freedesktop icon name), else none.
QIcon paneIcon(const QString& resourceName, const QString& themeName);

}  // namespace corvane::shell
