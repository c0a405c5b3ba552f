/*
 * Shows the welcome window and tells its owner when it closes. The constructor builds the form and
 * then wires it in windowDidLoad; showWindow centres and shows it. Closing by the button or by the
 * window frame ends in the same Close event, which the event filter turns into the hand-over
 * callback.
 */
#include "Corvane/shell/WelcomeWindowController.h"

#include "ui_WindowScreen.h"

#include <QApplication>
#include <QScreen>

namespace corvane::shell {

WelcomeWindowController::WelcomeWindowController(HandOver windowWillClose, QObject* parent)
    : QObject(parent), welcomeWindow_(std::make_unique<QWidget>()), ui_(std::make_unique<::Ui::WindowScreen>()),
      handOver_(std::move(windowWillClose)) {
    ui_->setupUi(welcomeWindow_.get());
    // Comes after setupUi, because it uses the label and the button the form creates.
    windowDidLoad();
}

WelcomeWindowController::~WelcomeWindowController() = default;

void WelcomeWindowController::windowDidLoad() {
    welcomeWindow_->setAutoFillBackground(true);
    QPalette palette = welcomeWindow_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    welcomeWindow_->setPalette(palette);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) ui_->iconLabel->setPixmap(icon.pixmap(64, 64));
    connect(ui_->gotItButton, &QPushButton::clicked, this, &WelcomeWindowController::closeWelcomeWindow);
    welcomeWindow_->installEventFilter(this);
}

void WelcomeWindowController::showWindow(bool activate) {
    // The size has to be final before the centring below. A 400 × 300 window in an available area
    // of 1920 × 1040 at the origin lands at (760, 370).
    welcomeWindow_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), welcomeWindow_->size());
        frame.moveCenter(screen->availableGeometry().center());
        welcomeWindow_->move(frame.topLeft());
    }
    welcomeWindow_->show();
    welcomeWindow_->raise();
    // Without activate the window is shown and raised, but does not ask for the keyboard focus.
    if (activate) welcomeWindow_->activateWindow();
}

void WelcomeWindowController::closeWelcomeWindow() { welcomeWindow_->close(); }

// The window is a plain widget, which never turns a close down, so every close it is sent
// is one that happens; the filter sees it just before the window hides.
bool WelcomeWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == welcomeWindow_.get() && event->type() == QEvent::Close) windowWillClose();
    // The event is passed on, so the window still closes after the callback has run.
    return QObject::eventFilter(watched, event);
}

void WelcomeWindowController::windowWillClose() {
    // Runs at each close, so a window shown again hands over again; an empty callback is allowed.
    if (handOver_) handOver_();
}

}  // namespace corvane::shell
