#pragma once

#include "Corvane/shell/instance/SingleInstanceChannel.h"

#include <string>

namespace corvane::shell {

// What a launch tells its user once it tried to reach the running instance, and whether it
// ends there. A launch that could not hand its request over to a live instance ends with a
// failure rather than becoming a second instance.
struct HandOverReport {
    bool ends = false;  // false: this launch goes on as the running instance
    int status = 0;     // the exit status when it ends
    std::string message;  // for standard error; empty when there is nothing to say
};

HandOverReport reportHandOver(const HandOver& handOver, const LaunchRequest& request);

}  // namespace corvane::shell
