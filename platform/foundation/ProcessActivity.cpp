/*
 * Keeps one atomic count for the process, raised by the constructor and lowered by the destructor;
 * options and reason are merely stored.
 */
#include "platform/foundation/ProcessActivity.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> active{0};
}

ProcessActivity::ProcessActivity(std::uint64_t options, std::string reason)
    : options_(options), reason_(std::move(reason)) {
    active.fetch_add(1);
}

ProcessActivity::~ProcessActivity() { active.fetch_sub(1); }

int ProcessActivity::activeCount() { return active.load(); }

}  // namespace platform
