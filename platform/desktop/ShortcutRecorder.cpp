#include "platform/desktop/ShortcutRecorder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace platform::desktop {
namespace {

using hotkeys::Shortcut;

// Keys whose Qt code says nothing of their keysym.
constexpr std::array<std::pair<int, std::uint32_t>, 16> kSpecialKeys{{
    {Qt::Key_Escape, XKB_KEY_Escape},   {Qt::Key_Tab, XKB_KEY_Tab},         {Qt::Key_Backspace, XKB_KEY_BackSpace},
    {Qt::Key_Return, XKB_KEY_Return},   {Qt::Key_Enter, XKB_KEY_KP_Enter},  {Qt::Key_Insert, XKB_KEY_Insert},
    {Qt::Key_Delete, XKB_KEY_Delete},   {Qt::Key_Home, XKB_KEY_Home},       {Qt::Key_End, XKB_KEY_End},
    {Qt::Key_Left, XKB_KEY_Left},       {Qt::Key_Up, XKB_KEY_Up},           {Qt::Key_Right, XKB_KEY_Right},
    {Qt::Key_Down, XKB_KEY_Down},       {Qt::Key_PageUp, XKB_KEY_Page_Up},  {Qt::Key_PageDown, XKB_KEY_Page_Down},
    {Qt::Key_Print, XKB_KEY_Print},
}};

bool isModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

// Keysyms of Latin letters are the lower-case ones: Shift is a modifier of the combination,
// not part of its key.
std::uint32_t lowerLatin(std::uint32_t keysym) {
    return keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z ? keysym + (XKB_KEY_a - XKB_KEY_A) : keysym;
}

std::uint32_t keysymOfQtKey(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XKB_KEY_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    for (const auto& [qtKey, keysym] : kSpecialKeys) {
        if (qtKey == key) return keysym;
    }
    // Qt's codes of printable Latin-1 keys are their characters, as the keysyms are.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) return static_cast<std::uint32_t>(key);
    return XKB_KEY_NoSymbol;
}

std::uint32_t modifiersOf(Qt::KeyboardModifiers modifiers) {
    std::uint32_t result = 0;
    if (modifiers.testFlag(Qt::ControlModifier)) result |= Shortcut::control;
    if (modifiers.testFlag(Qt::ShiftModifier)) result |= Shortcut::shift;
    if (modifiers.testFlag(Qt::AltModifier)) result |= Shortcut::alt;
    if (modifiers.testFlag(Qt::MetaModifier)) result |= Shortcut::super;
    return result;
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
    field_->installEventFilter(this);
    connect(field_, &QPushButton::clicked, this, [this] { recording_ ? stopRecording() : startRecording(); });
    connect(clear_, &QToolButton::clicked, this, &ShortcutRecorder::clear);
    showState();
}

void ShortcutRecorder::setShortcut(std::optional<Shortcut> shortcut) {
    shortcut_ = shortcut;
    showState();
}

QString ShortcutRecorder::refusal() const { return message_->isHidden() ? QString() : message_->text(); }

void ShortcutRecorder::startRecording() {
    if (recording_) return;
    recording_ = true;
    message_->hide();
    field_->setFocus(Qt::OtherFocusReason);
    showState();
    emit recordingChanged(true);
}

void ShortcutRecorder::stopRecording() {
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
    if (watched != field_ || !recording_) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        record(*static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::FocusOut) stopRecording();
    return QWidget::eventFilter(watched, event);
}

void ShortcutRecorder::record(const QKeyEvent& event) {
    const auto typed = shortcutFor(event);
    if (!typed) return;
    if (typed->modifiers == 0 && typed->keysym == XKB_KEY_Escape) {
        stopRecording();
        return;
    }
    // Shift alone still types: the key would be lost to every other program.
    if ((typed->modifiers & ~Shortcut::shift) == 0 && !typed->isFunctionKey()) {
        refuse(tr("%1 needs Ctrl, Alt, Shift or Meta with it.").arg(services_.describe(*typed)));
        return;
    }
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
    stopRecording();
    emit shortcutChanged(shortcut);
}

std::optional<hotkeys::Shortcut> ShortcutRecorder::shortcutFor(const QKeyEvent& event) const {
    if (isModifierKey(event.key())) return std::nullopt;
    const auto keysym = keysymFor(event);
    if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
    return Shortcut{keysym, modifiersOf(event.modifiers())};
}

// The key without its Shift level: on a US keyboard Ctrl+Shift+2 reaches Qt as "@", and the
// layout says which key typed it.
std::uint32_t ShortcutRecorder::keysymFor(const QKeyEvent& event) const {
    if (services_.baseKeysym && event.nativeScanCode() != 0) {
        if (const auto base = services_.baseKeysym(event.nativeScanCode())) return lowerLatin(*base);
    }
    if (event.nativeVirtualKey() != 0) return lowerLatin(event.nativeVirtualKey());
    return lowerLatin(keysymOfQtKey(event.key()));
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
