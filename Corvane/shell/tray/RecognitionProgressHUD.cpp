/*
 * Describes the waiting HUD and its spoken counterpart, both chosen by whether recognition is
 * still being prepared.
 */
#include "Corvane/shell/tray/RecognitionProgressHUD.h"

namespace corvane::shell {

platform::desktop::HUDOptions recognitionProgressHUDOptions(bool preparing) {
    platform::desktop::HUDOptions options;
    options.radius = 15;
    // The preparing card is 40 wider and 30 higher, as it carries a longer title and a detail
    // line.
    options.width = preparing ? 320 : 280;
    options.height = preparing ? 150 : 120;
    options.material = platform::desktop::VisualEffectMaterial::popover;
    options.edgeInsets = QMargins(20, 20, 20, 20);
    options.labelText = preparing ? QStringLiteral("Preparing text recognition…") : QStringLiteral("Recognizing text…");
    options.showsProgress = true;
    if (preparing) options.detailText = QStringLiteral("The first capture takes about a minute.");
    return options;
}

QString recognitionProgressAnnouncement(bool preparing) {
    // Joins the HUD's title and detail into one sentence pair without the ellipsis; a change of
    // wording there belongs here too.
    return preparing ? QStringLiteral("Preparing text recognition. The first capture takes about a minute.")
                     : QStringLiteral("Recognizing text");
}

}  // namespace corvane::shell
