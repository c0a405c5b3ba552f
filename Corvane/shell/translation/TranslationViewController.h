#pragma once

#include "Corvane/shell/translation/TranslationWindowOptions.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QToolButton;

namespace corvane::shell {

class TranslationVisualEffectView;

// The floating panel's content: the card of the options' size, a blue tint over it and the
// text, wrapping, inside margins that leave room on the right. Set `options` before the
// view is first asked for.
class TranslationViewController : public QObject {
    Q_OBJECT
public:
    explicit TranslationViewController(QObject* parent = nullptr);
    ~TranslationViewController() override;

    std::optional<TranslationWindowOptions> options;

    // The card, built on first use; whoever shows it (the panel's window) owns it.
    TranslationVisualEffectView* view();

    // A second card built like the shown one and kept aside; it never appears on screen.
    TranslationVisualEffectView* visualEffectView() const { return visualEffectView_.get(); }
    QWidget* coloredView() const { return coloredView_; }
    QLabel* translationTextField() const { return translationTextField_; }
    // Made for a menu the panel does not offer yet; it is in no view.
    QToolButton* menuButton() const { return menuButton_.get(); }

    // The tint over the card.
    static QColor tint();

private:
    void loadView();
    void viewDidLoad();
    std::unique_ptr<TranslationVisualEffectView> makeCard() const;
    const TranslationWindowOptions& loadedOptions() const;

    QPointer<TranslationVisualEffectView> view_;
    std::unique_ptr<TranslationVisualEffectView> visualEffectView_;
    QPointer<QWidget> coloredView_;
    QPointer<QLabel> translationTextField_;
    std::unique_ptr<QToolButton> menuButton_;
};

}  // namespace corvane::shell
