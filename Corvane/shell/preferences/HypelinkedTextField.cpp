#include "Corvane/shell/preferences/HypelinkedTextField.h"

#include "Corvane/shell/preferences/SupportContact.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ReadableColour.h"
#include "platform/desktop/Workspace.h"

namespace corvane::shell {

HypelinkedTextField::HypelinkedTextField(QWidget* parent) : QLabel(parent), href_(SupportContact::mailLink()) {
    setTextFormat(Qt::RichText);
    showLink();
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Through the workspace rather than Qt's own opener, so the program decides how links
    // leave it (and tests see them).
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, &HypelinkedTextField::openLink);
}

void HypelinkedTextField::setWorkspace(std::shared_ptr<platform::desktop::Workspace> workspace) {
    workspace_ = std::move(workspace);
}

// A theme's link colour is made for its text fields: on a dark window background some
// themes' dark blue all but vanishes. The link is made lighter (or darker) until it stands
// out as body text must, anew whenever the theme changes.
void HypelinkedTextField::showLink() {
    const QColor colour =
        platform::desktop::readableOn(palette().color(QPalette::Link), palette().color(QPalette::Window));
    setText(QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>")
                .arg(href_.toString(QUrl::FullyEncoded).toHtmlEscaped(), colour.name(),
                     SupportContact::emailAddress().toHtmlEscaped()));
}

void HypelinkedTextField::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showLink();
}

void HypelinkedTextField::openLink(const QString& link) {
    const auto& workspace = workspace_ ? workspace_ : platform::desktop::Desktop::services().workspace;
    workspace->openURL(QUrl(link));
}

}  // namespace corvane::shell
