#pragma once

#include <memory>

#include "Corvane/shell/preferences/PreferencePane.h"

namespace Ui {
class CustomWordsViewController;
}

namespace platform::desktop {
class UserDefaults;
}

namespace corvane::shell {

// The Custom Words pane: one field with the words the text recognition should expect,
// separated by commas, as the "CustomWords" setting keeps them. The field opens with the
// stored words, and every edit stores the whole field as it stands. `defaults` must outlive
// the pane. Main thread.
class CustomWordsViewController final : public PreferencePane {
    Q_OBJECT

public:
    explicit CustomWordsViewController(platform::desktop::UserDefaults& defaults, QWidget* parent = nullptr);
    ~CustomWordsViewController() override;

    QString preferencePaneIdentifier() const override;
    QString preferencePaneTitle() const override;
    QIcon toolbarItemIcon() const override;

private:
    void controlTextDidChange(const QString& text);

    platform::desktop::UserDefaults& defaults_;
    std::unique_ptr<::Ui::CustomWordsViewController> ui_;
};

}  // namespace corvane::shell
