/*
 * Turns a typed key combination into a shortcut. The event filter on the field hands key presses
 * to record() while recording_ is set, and record() cancels, refuses with a message, or accepts.
 * startRecording() and stopRecording() alone switch recording_ and announce it, and showState()
 * redraws the field and the clear button from recording_ and shortcut_, so it must follow a change
 * to either.
 */
#include "platform/desktop/ShortcutRecorder.h"

#include "platform/desktop/KeyEventShortcut.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace platform::desktop {
namespace {

// A button outside a dialog answers Space alone; Return and Enter press it too, as everywhere
// else on the desktop.
bool isReturnAlone(const QKeyEvent& key) {
    // Enter on the numeric keypad carries KeypadModifier by itself and would otherwise not count
    // as pressed alone.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      field_(new QPushButton(this)),
      clear_(new QToolButton(this)),
      message_(new QLabel(this)) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field_, 1);
    row->addWidget(clear_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addWidget(message_);
    clear_->setText(QStringLiteral("✕"));
    clear_->setToolTip(tr("Remove Shortcut"));
    message_->setWordWrap(true);
    message_->hide();
    // The field has the focus and receives the keys, so they must be caught there and not in this
    // widget.
    field_->installEventFilter(this);
    connect(field_, &QPushButton::clicked, this, [this] { recording_ ? stopRecording() : startRecording(); });
    connect(clear_, &QToolButton::clicked, this, &ShortcutRecorder::clear);
    showState();
}

void ShortcutRecorder::setShortcut(std::optional<Shortcut> shortcut) {
    shortcut_ = shortcut;
    showState();
}

// isHidden() reports an explicit hide. isVisible() would also be false while the window is not
// shown, and the reason would be lost.
QString ShortcutRecorder::refusal() const { return message_->isHidden() ? QString() : message_->text(); }

void ShortcutRecorder::startRecording() {
    if (recording_) return;
    recording_ = true;
    message_->hide();
    // Keys reach the filter only while the field has the focus.
    field_->setFocus(Qt::OtherFocusReason);
    showState();
    emit recordingChanged(true);
}

void ShortcutRecorder::stopRecording() {
    // This guard, like the one in startRecording(), keeps recordingChanged to real changes, so
    // true and false alternate.
    if (!recording_) return;
    recording_ = false;
    showState();
    emit recordingChanged(false);
}

void ShortcutRecorder::clear() {
    stopRecording();
    message_->hide();
    if (!shortcut_) return;
    shortcut_.reset();
    showState();
    emit shortcutChanged(std::nullopt);
}

// While recording, every key goes to the recorder: ShortcutOverride accepted keeps the
// window's own shortcuts (a dialog's Escape, say) from taking it first.
bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && !recording_ && event->type() == QEvent::KeyPress &&
        isReturnAlone(*static_cast<QKeyEvent*>(event))) {
        startRecording();
        return true;
    }
    if (watched != field_ || !recording_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        record(*static_cast<QKeyEvent*>(event));
        // Consumed, because Space would otherwise press the button, and its click ends the
        // recording.
        return true;
    }
    // Passed on all the same, so that the button handles its loss of focus.
    if (event->type() == QEvent::FocusOut) stopRecording();
    return QWidget::eventFilter(watched, event);
}

void ShortcutRecorder::record(const QKeyEvent& event) {
    const auto typed = shortcutFor(event);
    // A modifier key alone gives none, and recording waits for the rest.
    if (!typed) return;
    // Escape with a modifier is not a cancel and goes on as a combination.
    if (typed->modifiers == 0 && typed->keysym == XKB_KEY_Escape) {
        stopRecording();
        return;
    }
    // Shift alone still types: the key would be lost to every other program.
    if ((typed->modifiers & ~Shortcut::shift) == 0 && !typed->isFunctionKey()) {
        // Recording continues after a refusal, so another combination can be typed at once. A and
        // Shift+A both end here.
        refuse(tr("%1 needs Ctrl, Alt, Shift or Meta with it.").arg(services_.describe(*typed)));
        return;
    }
    // Without takenBy every combination counts as free. `describe` has no such fallback and must
    // be set, as calling an empty std::function throws.
    if (const auto holder = services_.takenBy ? services_.takenBy(*typed) : std::nullopt) {
        refuse(tr("%1 is already used by %2.").arg(services_.describe(*typed), *holder));
        return;
    }
    accept(*typed);
}

void ShortcutRecorder::refuse(const QString& reason) {
    message_->setText(reason);
    message_->show();
}

void ShortcutRecorder::accept(const Shortcut& shortcut) {
    message_->hide();
    shortcut_ = shortcut;
    // Comes after shortcut_ is set, because it redraws the field. Listeners hear
    // recordingChanged(false) before shortcutChanged.
    stopRecording();
    emit shortcutChanged(shortcut);
}

std::optional<hotkeys::Shortcut> ShortcutRecorder::shortcutFor(const QKeyEvent& event) const {
    return shortcutForKeyEvent(event, services_.baseKeysym);
}

void ShortcutRecorder::showState() {
    if (recording_) {
        field_->setText(tr("Type Shortcut"));
    } else {
        field_->setText(shortcut_ ? services_.describe(*shortcut_) : tr("Record Shortcut"));
    }
    clear_->setEnabled(shortcut_.has_value());
}

}  // namespace platform::desktop
