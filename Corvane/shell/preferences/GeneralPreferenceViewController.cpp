#include "Corvane/shell/preferences/GeneralPreferenceViewController.h"

#include "Corvane/shell/preferences/PaneIcon.h"

#include "ui_GeneralPreferenceViewController.h"

#include "Corvane/helpers/AppBundle.h"
#include "Corvane/pipeline/capture/Permission.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/preferences/SupportContact.h"
#include "Corvane/shell/shortcuts/ClearAdditiveClipboardOnPaste.h"
#include "Corvane/shell/tray/StatusItem.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/LoginItem.h"
#include "platform/desktop/SoftwareUpdater.h"
#include "platform/desktop/SpeechRate.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/hotkeys/KeyDownMonitor.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
// StatusItem.h keeps a QPointer<QMenu>, whose inline accessor needs the whole class.
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;

constexpr std::chrono::seconds kAccessibilityPollInterval{1};

platform::desktop::Alert accessibilityAlert() {
    return {
        .messageText = QStringLiteral("Corvane requires Accessibility permission"),
        .informativeText =
            QStringLiteral("To detect ⌘V presses, Corvane needs Accessibility permission.\n\n"
                           "Please open the Security & Privacy panel in System Preferences and enable Corvane "
                           "in the Accessibility section."),
        .buttons = {QStringLiteral("Turn On Accessibility"), QStringLiteral("Don't Allow"),
                    QStringLiteral("Learn More...")},
    };
}

QString qString(const std::string& text) { return QString::fromStdString(text); }

// Chinese and Cantonese come in two scripts, which only the whole identifier tells apart.
bool namesScript(const std::string& identifier) {
    return identifier == "zh-Hans" || identifier == "zh-Hant" || identifier == "yue-Hans" || identifier == "yue-Hant";
}

}  // namespace

QString recognitionLanguageName(const std::string& identifier) {
    const QString text = qString(identifier);
    const QStringList parts = text.split(u'-');
    const QLocale::Language language = QLocale::codeToLanguage(parts.front());
    if (language == QLocale::AnyLanguage || language == QLocale::C) return text;
    // Qt names languages in English only; the pane's other texts are English as well.
    QString name = QLocale::languageToString(language);
    if (namesScript(identifier)) {
        const QLocale::Script script = QLocale::codeToScript(parts.at(1));
        if (script != QLocale::AnyScript) name += QStringLiteral(" (%1)").arg(QLocale::scriptToString(script));
    }
    return name;
}

GeneralPreferenceViewController::GeneralPreferenceViewController(Collaborators collaborators, QWidget* parent)
    : PreferencePane(parent),
      ui_(std::make_unique<Ui::GeneralPreferenceViewController>()),
      collaborators_(std::move(collaborators)) {
    ui_->setupUi(this);
    captionColumnWidth_ = ui_->recognitionLanguageCaption->minimumWidth();
    alignCaptionColumn();
    viewDidLoad();
    // After the first values are in, so that showing them writes nothing back.
    connectActions();
}

GeneralPreferenceViewController::~GeneralPreferenceViewController() { timer_.cancel(); }

// Each row is a caption (or an empty indent under one) and its control. The captions share
// one width, the widest caption's, so every control and note starts at one edge also where a
// larger desktop font outgrows the form's width, and an indent beside a wrapping note does
// not take a share of a wider window's room.
void GeneralPreferenceViewController::alignCaptionColumn() {
    std::vector<QLabel*> column;
    int width = captionColumnWidth_;
    for (auto* label : findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (!name.endsWith(QStringLiteral("Caption")) && !name.endsWith(QStringLiteral("Indent"))) continue;
        column.push_back(label);
        width = std::max(width, label->sizeHint().width());
    }
    for (auto* label : column) label->setFixedWidth(width);
}

void GeneralPreferenceViewController::changeEvent(QEvent* event) {
    PreferencePane::changeEvent(event);
    if (event->type() == QEvent::FontChange) alignCaptionColumn();
}

QIcon GeneralPreferenceViewController::toolbarItemIcon() const {
    return paneIcon(QStringLiteral("General"), QStringLiteral("preferences-system"));
}

void GeneralPreferenceViewController::viewDidLoad() {
    // Automatic detection is offered on every system this program runs on.
    ui_->automaticallyDetectLanguageRow->setVisible(true);
    ui_->automaticallyDetectLanguageCheckbox->setChecked(SettingsKeys::isAutomaticallyDetectLanguageEnabled().value());
    ui_->clearClipboardHistoryCheckbox->setChecked(SettingsKeys::isAdditativeClipboardClearHistoryEnabled().value());
    ui_->ttsSpeedRate->setRange(static_cast<int>(platform::desktop::kSpeechSlowestWordsPerMinute),
                                static_cast<int>(platform::desktop::kSpeechFastestWordsPerMinute));
    const auto rate = std::clamp<std::int64_t>(SettingsKeys::ttsSpeedRate().value(), ui_->ttsSpeedRate->minimum(),
                                               ui_->ttsSpeedRate->maximum());
    ui_->ttsSpeedRate->setValue(static_cast<int>(rate));
    showSpeedRate();
    ui_->sendFeebackHyperlink->setWorkspace(collaborators_.desktop.workspace);
    showLaunchAtLogin();
    ui_->versionTextField->setText(QStringLiteral("Corvane ") + qString(helpers::bundleShortVersion()));
    showAutomaticUpdateChecks();
    menubar_ = collaborators_.statusItem;
    ui_->showMenubarCheckBox->setChecked(menubar_ != nullptr && menubar_->isVisible());
    ui_->showMenubarCheckBox->setEnabled(menubar_ != nullptr);
    // Opening Corvane again shows the icon while the pane may be open; a stale box would
    // hide the icon at its next click while it shows that click showing it.
    if (menubar_ != nullptr) {
        connect(menubar_, &StatusItem::visibilityChanged, this, [this](bool visible) {
            if (isVisible()) ui_->showMenubarCheckBox->setChecked(visible);
        });
    }
    ui_->automaticlyCheckUpdatesRow->setVisible(true);
    ui_->checkLatestUpdatesButton->setVisible(true);
    availableRecognitionLanguages_ = collaborators_.supportedLanguages();
    fillLanguageList();
    selectStoredLanguage();
}

// An updater without a feed skips automatic checks without a word, so the box would promise
// what never happens: it is greyed, off, and its tool tip says why. The stored flag is kept
// for a build that has a feed.
void GeneralPreferenceViewController::showAutomaticUpdateChecks() {
    const auto& updater = collaborators_.updater;
    const QString unavailable = updater.unavailabilityReason();
    auto& box = *ui_->automaticklyCheckForUpdatesCheckbox;
    box.setEnabled(unavailable.isEmpty());
    box.setToolTip(unavailable);
    box.setChecked(unavailable.isEmpty() && updater.automaticallyChecksForUpdates());
}

void GeneralPreferenceViewController::fillLanguageList() {
    ui_->languageList->clear();
    for (const auto& identifier : availableRecognitionLanguages_) {
        ui_->languageList->addItem(recognitionLanguageName(identifier), qString(identifier));
    }
}

// A stored language the recognizer does not read is shown as no choice at all, and kept
// until the user picks one.
void GeneralPreferenceViewController::selectStoredLanguage() {
    ui_->languageList->setCurrentIndex(ui_->languageList->findData(qString(SettingsKeys::recognitionLanguage().value())));
}

void GeneralPreferenceViewController::showSpeedRate() {
    ui_->ttsSpeedRateLabel->setText(QStringLiteral("%1 WPM").arg(ui_->ttsSpeedRate->value()));
}

void GeneralPreferenceViewController::connectActions() {
    connect(ui_->launchAtLogin, &QAbstractButton::clicked, this, &GeneralPreferenceViewController::launchAtLoginToggle);
    connect(ui_->ttsSpeedRate, &QSlider::valueChanged, this, &GeneralPreferenceViewController::changeSpeedRate);
    connect(ui_->showMenubarCheckBox, &QAbstractButton::clicked, this,
            &GeneralPreferenceViewController::toggleMenubarVisability);
    connect(ui_->sendFeedbackButton, &QAbstractButton::clicked, this,
            &GeneralPreferenceViewController::sendFeedbackButton);
    connect(ui_->clearClipboardHistoryCheckbox, &QAbstractButton::clicked, this,
            &GeneralPreferenceViewController::clearClipboardHistory);
    connect(ui_->checkForUpdates, &QAbstractButton::clicked, this, &GeneralPreferenceViewController::checkForUpdates);
    connect(ui_->automaticklyCheckForUpdatesCheckbox, &QAbstractButton::clicked, this,
            &GeneralPreferenceViewController::automaticklyCheckForUpdates);
    connect(ui_->languageList, &QComboBox::activated, this,
            &GeneralPreferenceViewController::recognitionLanguageDidChange);
    connect(ui_->automaticallyDetectLanguageCheckbox, &QAbstractButton::clicked, this,
            &GeneralPreferenceViewController::automaticallyDetectLanguageDidChange);
}

void GeneralPreferenceViewController::launchAtLoginToggle() {
    auto& loginItem = collaborators_.loginItem;
    loginItem.setEnabled(!loginItem.isEnabled());
    // What the desktop will really do, also when it refused the change.
    showLaunchAtLogin();
}

void GeneralPreferenceViewController::showLaunchAtLogin() {
    ui_->launchAtLogin->setChecked(collaborators_.loginItem.isEnabled());
}

void GeneralPreferenceViewController::changeSpeedRate() {
    SettingsKeys::ttsSpeedRate().set(ui_->ttsSpeedRate->value());
    showSpeedRate();
}

void GeneralPreferenceViewController::toggleMenubarVisability() {
    if (menubar_ == nullptr) return;
    menubar_->setVisible(!menubar_->isVisible());
    ui_->showMenubarCheckBox->setChecked(menubar_->isVisible());
}

void GeneralPreferenceViewController::sendFeedbackButton() {
    collaborators_.desktop.workspace->openURL(SupportContact::feedbackMail());
}

// Without permission to watch keys the feature cannot work, so the click only leads to the
// alert; the next poll puts the box back. Turning it on installs no key monitor: start-up or
// the poll did, when the permission came.
void GeneralPreferenceViewController::clearClipboardHistory() {
    if (!collaborators_.keyDownMonitor->isTrusted()) {
        runAccessibilityAlert();
        return;
    }
    const auto& enabled = SettingsKeys::isAdditativeClipboardClearHistoryEnabled();
    enabled.set(!enabled.value());
    ui_->clearClipboardHistoryCheckbox->setChecked(enabled.value());
}

// "Turn On Accessibility" opens what the desktop's settings offer nearest to it; the poll
// then waits for the permission.
void GeneralPreferenceViewController::runAccessibilityAlert() {
    switch (collaborators_.desktop.alerts->runModal(accessibilityAlert())) {
        case platform::desktop::alertFirstButtonReturn: {
            attemptToTurnOn_ = true;
            const auto address =
                pipeline::PrivacySettingsPane::rawValue(pipeline::Permission::PrivacySettingsPane::accessibility);
            collaborators_.desktop.workspace->openSystemSettingsPane(
                QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
            break;
        }
        case platform::desktop::alertSecondButtonReturn:
            SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(false);
            break;
        case platform::desktop::alertThirdButtonReturn:
            collaborators_.desktop.workspace->openURL(
                SupportContact::webPage(QStringLiteral("/help/clear-clipboard-history-automatically")));
            break;
        default:
            break;
    }
}

void GeneralPreferenceViewController::checkForUpdates() { collaborators_.updater.checkForUpdates(); }

void GeneralPreferenceViewController::automaticklyCheckForUpdates() {
    auto& updater = collaborators_.updater;
    updater.setAutomaticallyChecksForUpdates(!updater.automaticallyChecksForUpdates());
    ui_->automaticklyCheckForUpdatesCheckbox->setChecked(updater.automaticallyChecksForUpdates());
}

void GeneralPreferenceViewController::recognitionLanguageDidChange() {
    const QVariant identifier = ui_->languageList->currentData();
    if (identifier.typeId() == QMetaType::QString) {
        SettingsKeys::recognitionLanguage().set(identifier.toString().toStdString());
        return;
    }
    const int index = ui_->languageList->currentIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < availableRecognitionLanguages_.size()) {
        SettingsKeys::recognitionLanguage().set(availableRecognitionLanguages_[static_cast<std::size_t>(index)]);
    }
}

void GeneralPreferenceViewController::automaticallyDetectLanguageDidChange() {
    SettingsKeys::isAutomaticallyDetectLanguageEnabled().set(ui_->automaticallyDetectLanguageCheckbox->isChecked());
}

void GeneralPreferenceViewController::showEvent(QShowEvent* event) {
    PreferencePane::showEvent(event);
    viewWillAppear();
    viewDidAppear();
}

void GeneralPreferenceViewController::hideEvent(QHideEvent* event) {
    viewWillDisappear();
    PreferencePane::hideEvent(event);
}

// The icon may have been taken out of the tray while the pane was away.
void GeneralPreferenceViewController::viewWillAppear() {
    if (menubar_ != nullptr) ui_->showMenubarCheckBox->setChecked(menubar_->isVisible());
}

void GeneralPreferenceViewController::viewDidAppear() {
    if (!collaborators_.keyDownMonitor->isTrusted()) {
        SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(false);
        ui_->clearClipboardHistoryCheckbox->setChecked(false);
    }
    timer_.cancel();
    timer_ = platform::mainExecutor().scheduleRepeating(kAccessibilityPollInterval, [pane = QPointer(this)] {
        if (pane) pane->fireTimer();
    });
}

void GeneralPreferenceViewController::viewWillDisappear() { timer_.cancel(); }

void GeneralPreferenceViewController::fireTimer() {
    const auto& enabled = SettingsKeys::isAdditativeClipboardClearHistoryEnabled();
    auto& monitor = *collaborators_.keyDownMonitor;
    if (!monitor.isTrusted()) {
        ui_->clearClipboardHistoryCheckbox->setChecked(false);
        enabled.set(false);
        return;
    }
    if (attemptToTurnOn_ && !enabled.value()) {
        attemptToTurnOn_ = false;
        ui_->clearClipboardHistoryCheckbox->setChecked(true);
        enabled.set(true);
        installPasteMonitor(monitor);
    }
}

}  // namespace corvane::shell
