#pragma once

#include "platform/foundation/MainExecutor.h"

namespace platform::desktop {

// The main executor on the Qt event loop of the application's main thread. Work posted
// while no Qt application exists is dropped.
class QtMainExecutor final : public MainExecutor {
public:
    void post(Work work) override;
    void postAfter(Duration delay, Work work) override;
    bool isCurrentThread() const override;
};

}  // namespace platform::desktop
