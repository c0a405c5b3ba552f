#include "Corvane/shell/welcome/WelcomeWindowController.h"

#include "platform/desktop/HeightForWidthFit.h"
#include "ui_WindowScreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace corvane::shell {

WelcomeWindowController::WelcomeWindowController(HandOver windowWillClose, QObject* parent)
    : QObject(parent), welcomeWindow_(std::make_unique<QWidget>()), ui_(std::make_unique<::Ui::WindowScreen>()),
      handOver_(std::move(windowWillClose)) {
    ui_->setupUi(welcomeWindow_.get());
    windowDidLoad();
}

WelcomeWindowController::~WelcomeWindowController() = default;

// The window is white, as its blue button was made for; its text is set dark with it, as the
// light text of a dark theme would vanish on white.
void WelcomeWindowController::windowDidLoad() {
    welcomeWindow_->setAutoFillBackground(true);
    QPalette palette = welcomeWindow_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    welcomeWindow_->setPalette(palette);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) ui_->iconLabel->setPixmap(icon.pixmap(64, 64));
    ui_->gotItButton->setDefault(true);
    connect(ui_->gotItButton, &QPushButton::clicked, this, &WelcomeWindowController::closeWelcomeWindow);
    welcomeWindow_->installEventFilter(this);
    new platform::desktop::HeightForWidthFit(*welcomeWindow_);
}

// The window's width is fixed; its wrapping texts take the height that width needs.
void WelcomeWindowController::showWindow(bool activate) {
    welcomeWindow_->adjustSize();
    platform::desktop::HeightForWidthFit::fit(*welcomeWindow_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), welcomeWindow_->size());
        frame.moveCenter(screen->availableGeometry().center());
        welcomeWindow_->move(frame.topLeft());
    }
    // Without activation the window is mapped with a user time of 0, which tells the window
    // manager not to give it the focus that a new window usually gets.
    welcomeWindow_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    welcomeWindow_->show();
    welcomeWindow_->raise();
    if (activate) welcomeWindow_->activateWindow();
}

void WelcomeWindowController::showCaptureShortcut(const std::optional<QString>& keys) {
    ui_->captureLabel->setText(
        keys ? tr("To read text anywhere on screen, press <b>%1</b> and drag over it. The text goes straight to "
                  "your clipboard.")
                   .arg(keys->toHtmlEscaped())
             : tr("No capture shortcut is set. To read text anywhere on screen, right-click the tray icon and drag "
                  "over the text, or set a shortcut with <b>Change Shortcut…</b> in its menu."));
}

void WelcomeWindowController::closeWelcomeWindow() { welcomeWindow_->close(); }

namespace {

// Return, Enter and Escape alone, the keys that answer a window with one button.
bool answersTheWindow(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Escape;
}

}  // namespace

// The window is a plain widget, which never turns a close down, so every close it is sent
// is one that happens; the filter sees it just before the window hides. A plain widget has
// no default button either: the keys a dialog answers reach the filter from whichever child
// has the focus (the button, marked default, takes Return itself, to the same end).
bool WelcomeWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == welcomeWindow_.get()) {
        if (event->type() == QEvent::Close) windowWillClose();
        if (event->type() == QEvent::KeyPress && answersTheWindow(static_cast<QKeyEvent&>(*event))) {
            closeWelcomeWindow();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WelcomeWindowController::windowWillClose() {
    if (handOver_) handOver_();
}

}  // namespace corvane::shell
