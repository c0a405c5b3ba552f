#include "Corvane/shell/preferences/CustomWordsViewController.h"

#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/preferences/PaneIcon.h"
#include "platform/desktop/UserDefaults.h"
#include "ui_CustomWordsViewController.h"

namespace corvane::shell {
namespace {

const std::string& customWordsKey() { return pipeline::SettingsKeys::customWords().name(); }

}  // namespace

// The field is stored whole on every edit, so it must open with what is stored: an empty
// field would replace every stored word with the first key typed. Filling it in code sends
// no textEdited, so opening the pane writes nothing.
CustomWordsViewController::CustomWordsViewController(platform::desktop::UserDefaults& defaults, QWidget* parent)
    : PreferencePane(parent), defaults_(defaults), ui_(std::make_unique<::Ui::CustomWordsViewController>()) {
    ui_->setupUi(this);
    ui_->customWordsTextField->setText(QString::fromStdString(defaults_.stringValue(customWordsKey()).value_or("")));
    connect(ui_->customWordsTextField, &QLineEdit::textEdited, this, &CustomWordsViewController::controlTextDidChange);
}

CustomWordsViewController::~CustomWordsViewController() = default;

QString CustomWordsViewController::preferencePaneIdentifier() const { return QStringLiteral("CustomWords"); }

QString CustomWordsViewController::preferencePaneTitle() const { return tr("Custom Words"); }

QIcon CustomWordsViewController::toolbarItemIcon() const {
    return paneIcon(QStringLiteral("CustomWords"), QStringLiteral("accessories-dictionary"));
}

// As typed: the recognition takes the spaces out and splits at the commas when it reads it.
void CustomWordsViewController::controlTextDidChange(const QString& text) {
    defaults_.set(customWordsKey(), text.toStdString());
}

}  // namespace corvane::shell
