#include "Corvane/shell/preferences/HypelinkedTextField.h"

#include "Corvane/shell/preferences/SupportContact.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Workspace.h"

namespace corvane::shell {

HypelinkedTextField::HypelinkedTextField(QWidget* parent) : QLabel(parent), href_(SupportContact::mailLink()) {
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(href_.toString(QUrl::FullyEncoded).toHtmlEscaped(), SupportContact::emailAddress().toHtmlEscaped()));
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Through the workspace rather than Qt's own opener, so the program decides how links
    // leave it (and tests see them).
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, &HypelinkedTextField::openLink);
}

void HypelinkedTextField::setWorkspace(std::shared_ptr<platform::desktop::Workspace> workspace) {
    workspace_ = std::move(workspace);
}

void HypelinkedTextField::openLink(const QString& link) {
    const auto& workspace = workspace_ ? workspace_ : platform::desktop::Desktop::services().workspace;
    workspace->openURL(QUrl(link));
}

}  // namespace corvane::shell
