#include "platform/desktop/Desktop.h"

namespace platform::desktop {

DesktopServices systemDesktopServices() {
    return {};
}

}  // namespace platform::desktop
