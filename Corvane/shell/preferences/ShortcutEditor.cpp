/*
 * Ties a recorder to one named shortcut of a hotkey component. What the user records goes through
 * store to the component, and a change the component reports for that name comes back through
 * refresh, which redraws recorder and note. Starting and stopping go through setRecording to a
 * count shared by the editors of the same component. The count is a static map without a lock, so
 * editors must stay on one thread.
 */
#include "Corvane/shell/preferences/ShortcutEditor.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <map>

#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/hotkeys/ShortcutText.h"

namespace corvane::shell {
namespace {

using platform::hotkeys::GrabError;
using platform::hotkeys::HotkeyCenter;
using platform::hotkeys::Shortcut;

// The global shortcuts of a component are off while any of its recorders records, and come
// back as they were when the last one stops: starting to record in one view can reach the
// component before the recorder losing the focus in another has stopped.
struct RecordingPause {
    int recorders = 0;
    bool wasEnabled = true;
};

// Keyed by the component's address; an entry lasts only while a recorder of that component
// records.
std::map<const HotkeyCenter*, RecordingPause>& pauses() {
    static std::map<const HotkeyCenter*, RecordingPause> byComponent;
    return byComponent;
}

void beginPause(HotkeyCenter& hotkeys) {
    auto& pause = pauses()[&hotkeys];
    // Only the first recorder saves the state. With two recording the count goes 0, 1, 2; if the
    // second saved it too, it would store the "off" set by the first, and the shortcuts would stay
    // off.
    if (pause.recorders++ > 0) return;
    pause.wasEnabled = hotkeys.isEnabled();
    hotkeys.setEnabled(false);
}

void endPause(HotkeyCenter& hotkeys) {
    const auto found = pauses().find(&hotkeys);
    if (found == pauses().end() || --found->second.recorders > 0) return;
    // Copied out first, because erasing the entry invalidates the iterator.
    const bool wasEnabled = found->second.wasEnabled;
    pauses().erase(found);
    hotkeys.setEnabled(wasEnabled);
}

}  // namespace

ShortcutEditor::ShortcutEditor(HotkeyCenter& hotkeys, const LabelledShortcut& shortcut, Services services,
                               QWidget* parent)
    : QWidget(parent), hotkeys_(hotkeys), name_(shortcut.name), services_(std::move(services)) {
    // showNote calls this without a check, so it must be filled.
    if (!services_.describe) {
        services_.describe = [](const Shortcut& keys) {
            return QString::fromStdString(platform::hotkeys::displayText(keys));
        };
    }
    // The recorder gets a copy with this editor's own check. services_ keeps the caller's takenBy,
    // which that check asks last; replacing it there would make takenBy call itself without end.
    auto recorderServices = services_;
    recorderServices.takenBy = [this](const Shortcut& keys) { return takenBy(keys); };
    recorder_ = new platform::desktop::ShortcutRecorder(std::move(recorderServices), this);
    recorder_->setAccessibleName(QString::fromUtf8(shortcut.label));
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(recorder_);
    layout->addWidget(note_);
    connect(recorder_, &platform::desktop::ShortcutRecorder::shortcutChanged, this,
            [this](std::optional<Shortcut> keys) { store(keys); });
    connect(recorder_, &platform::desktop::ShortcutRecorder::recordingChanged, this,
            [this](bool recording) { setRecording(recording); });
    observation_ = hotkeys_.observeShortcuts([this](platform::hotkeys::ShortcutName changed) {
        if (changed == name_) refresh();
    });
    refresh();
}

// The recorder goes after this body: a recording it would stop then must not reach a
// half-destroyed editor, and the pause it held ends here.
ShortcutEditor::~ShortcutEditor() {
    observation_.reset();
    recorder_->disconnect(this);
    setRecording(false);
}

QString ShortcutEditor::note() const { return note_->text(); }

void ShortcutEditor::refresh() {
    if (!recorder_->isRecording()) recorder_->setShortcut(hotkeys_.shortcut(name_));
    showNote();
}

void ShortcutEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// A window that closes while its recorder records would leave the program's shortcuts off.
void ShortcutEditor::hideEvent(QHideEvent* event) {
    recorder_->stopRecording();
    QWidget::hideEvent(event);
}

std::optional<QString> ShortcutEditor::takenBy(const Shortcut& shortcut) const {
    for (const auto& other : kLabelledShortcuts) {
        // The editor's own name is skipped, so recording the present combination again is not
        // refused.
        if (other.name != name_ && hotkeys_.shortcut(other.name) == shortcut) return QString::fromUtf8(other.label);
    }
    return services_.takenBy ? services_.takenBy(shortcut) : std::nullopt;
}

void ShortcutEditor::store(std::optional<Shortcut> shortcut) {
    hotkeys_.setShortcut(name_, shortcut);
    showNote();
}

void ShortcutEditor::setRecording(bool recording) {
    // Each editor counts at most once. The destructor passes false even when nothing was recorded,
    // and without this test that would end a pause another editor still holds.
    if (recording == pausing_) return;
    pausing_ = recording;
    if (recording) {
        beginPause(hotkeys_);
    } else {
        endPause(hotkeys_);
    }
}

void ShortcutEditor::showNote() {
    const auto failure = hotkeys_.grabFailure(name_);
    const auto shortcut = hotkeys_.shortcut(name_);
    // Past this point both values are set, as the dereferences below need.
    if (!failure || !shortcut) {
        note_->clear();
        note_->hide();
        return;
    }
    const QString keys = services_.describe(*shortcut);
    switch (*failure) {
        case GrabError::taken:
            note_->setText(
                tr("Another program uses %1: it does nothing here until that program lets it go.").arg(keys));
            break;
        case GrabError::noKey:
            note_->setText(tr("No key of this keyboard types %1.").arg(keys));
            break;
        case GrabError::failed:
            note_->setText(tr("The desktop does not let Corvane use %1.").arg(keys));
            break;
    }
    note_->show();
}

}  // namespace corvane::shell
