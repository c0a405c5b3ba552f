#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Ui {
class WindowScreen;
}

namespace corvane::shell {

// The welcome window: what the program is, where it lives and how to capture, closed by its
// "Got it" button, Return or Escape. Closing it, by those or the window manager, runs the
// hand-over the controller was made with (the popover under the tray icon). It is white with
// dark text whatever the desktop's theme. Main thread.
class WelcomeWindowController : public QObject {
    Q_OBJECT
public:
    using HandOver = std::function<void()>;

    explicit WelcomeWindowController(HandOver windowWillClose = {}, QObject* parent = nullptr);
    ~WelcomeWindowController() override;

    QWidget* welcomeWindow() const { return welcomeWindow_.get(); }

    // Centres the window on the primary screen and shows it in front; with `activate` it
    // also takes the keyboard focus from whatever program had it.
    void showWindow(bool activate);

    // Tells how to capture: press `keys` (the capture shortcut in the desktop's notation), or,
    // with none, that no capture shortcut is set and where to set one.
    void showCaptureShortcut(const std::optional<QString>& keys);

public slots:
    void closeWelcomeWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowDidLoad();
    void windowWillClose();

    std::unique_ptr<QWidget> welcomeWindow_;
    std::unique_ptr<::Ui::WindowScreen> ui_;
    HandOver handOver_;
};

}  // namespace corvane::shell
