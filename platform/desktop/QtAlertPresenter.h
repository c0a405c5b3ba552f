#pragma once

#include "platform/desktop/Alert.h"

namespace platform::desktop {

// Alerts as application-modal QMessageBoxes above every other window, titled with the
// application's name. The first button is the default one (Return). Escape and the window's
// close button answer with the button named "Cancel", else the one named "OK"; an alert with
// neither closes without an answer (alertClosedReturn). An alert without buttons gets "OK".
// A stay-open button sits in the row as an action button, with its tooltip.
class QtAlertPresenter final : public AlertPresenter {
public:
    AlertResponse runModal(const Alert& alert) override;
};

}  // namespace platform::desktop
