/*
 * Registers the program's resources before looking in them, since an unregistered picture would
 * seem missing and the theme's be used.
 */
#include "Corvane/shell/preferences/PaneIcon.h"

#include <QFile>

#include "Corvane/resources/Resources.h"

namespace corvane::shell {

QIcon paneIcon(const QString& resourceName, const QString& themeName) {
    resources::registerResources();
    const QString path = QStringLiteral(":/") + resourceName;
    if (QFile::exists(path)) return QIcon(path);
    return QIcon::fromTheme(themeName);
}

}  // namespace corvane::shell
