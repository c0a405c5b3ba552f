#pragma once

#include "Corvane/shell/translation/TranslationWindowOptions.h"

#include <QObject>

#include <memory>
#include <optional>

namespace corvane::shell {

class TranslationViewController;
class TranslationWindow;

// Owns the floating panel's window and its content. Nothing in the program opens the panel
// yet; a caller makes the content with its options, hands it over and shows the window.
class TranslationWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* AUTOSAVE_NAME = "TranslationWindow";

    explicit TranslationWindowController(QObject* parent = nullptr);
    ~TranslationWindowController() override;

    std::optional<TranslationWindowOptions> options;

    TranslationWindow* window() const { return window_.get(); }
    TranslationViewController* contentViewController() const { return content_.get(); }

    // Puts the content's card into the window, which takes the card's size.
    void setContentViewController(std::unique_ptr<TranslationViewController> content);
    // Shows the window in front and makes it the active one.
    void showWindow();

private:
    std::unique_ptr<TranslationWindow> window_;
    std::unique_ptr<TranslationViewController> content_;
};

}  // namespace corvane::shell
