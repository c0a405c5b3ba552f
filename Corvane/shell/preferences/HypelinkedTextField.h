#pragma once

#include <QLabel>
#include <QUrl>

#include <memory>

namespace platform::desktop {
class Workspace;
}

namespace corvane::shell {

// The support address as a live mail link: it cannot be edited but can be selected and
// copied, and activating the link (click, or Enter once focused) opens a new message in the
// desktop's mail program. Its colour stands out from the window's background whatever the
// theme. Placed by the interface files.
class HypelinkedTextField : public QLabel {
    Q_OBJECT
public:
    explicit HypelinkedTextField(QWidget* parent = nullptr);

    // Where the link is opened; until one is given, the installed desktop's workspace.
    void setWorkspace(std::shared_ptr<platform::desktop::Workspace> workspace);

    // The address the link opens ("mailto:" and the support address).
    QUrl href() const { return href_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showLink();
    void openLink(const QString& link);

    QUrl href_;
    std::shared_ptr<platform::desktop::Workspace> workspace_;
};

}  // namespace corvane::shell
