/*
 * Routes each log entry to one place. Logger::log builds the entry and looks for an active capture
 * first, which receives the segments whole, private text included, and ends the call. Otherwise
 * the segments are joined with private ones masked, and the text goes to the systemd journal, with
 * standard error as the fallback.
 */
#include "platform/foundation/Log.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JournalSocket.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <syslog.h>
#include <systemd/sd-journal.h>

namespace platform {
namespace {

// Not owned: a capture enters and removes itself, and must outlive any log call that has already
// loaded the pointer.
std::atomic<LogCapture*> activeCapture{nullptr};

int syslogPriority(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return LOG_DEBUG;
        case LogLevel::info: return LOG_INFO;
        case LogLevel::notice: return LOG_NOTICE;
        case LogLevel::error: return LOG_ERR;
        case LogLevel::fault: return LOG_CRIT;
    }
    return LOG_INFO;
}

}  // namespace

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

std::string LogEntry::redacted() const {
    std::string message;
    for (const auto& segment : segments) message += segment.isPrivate ? "<private>" : segment.text;
    return message;
}

Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

Logger Logger::forCategory(std::string category) {
    auto identifier = Bundle::mainIdentifier();
    return Logger(identifier && !identifier->empty() ? *identifier : "Corvane", std::move(category));
}

void Logger::log(LogLevel level, std::vector<LogSegment> segments) const {
    LogEntry entry{subsystem_, category_, level, std::move(segments)};
    if (LogCapture* capture = activeCapture.load()) {
        capture->record(std::move(entry));
        return;
    }
    const std::string message = entry.redacted();
    // Without a journal, sd_journal_send drops the entry and still reports success.
    const int result = journalIsAvailable()
                           ? sd_journal_send("MESSAGE=%s", message.c_str(), "PRIORITY=%i", syslogPriority(level),
                                             "SYSLOG_IDENTIFIER=corvane", "CORVANE_SUBSYSTEM=%s", subsystem_.c_str(),
                                             "CORVANE_CATEGORY=%s", category_.c_str(), nullptr)
                           : -1;
    // Debug and info entries are dropped here, not printed, when the journal does not take them.
    if (result < 0 && level >= LogLevel::notice) {
        std::fprintf(stderr, "[%s:%s] %s\n", subsystem_.c_str(), category_.c_str(), message.c_str());
    }
}

LogCapture::LogCapture() : state_(std::make_unique<State>()) {
    LogCapture* expected = nullptr;
    // Succeeds only when no capture is active. A second one made meanwhile records nothing, even
    // after the first has ended.
    activeCapture.compare_exchange_strong(expected, this);
}

LogCapture::~LogCapture() {
    LogCapture* expected = this;
    // Clears the slot only if it holds this capture, so the end of an unregistered one leaves the
    // active one in place.
    activeCapture.compare_exchange_strong(expected, nullptr);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(state_->mutex);
    // Copied under the lock, so other threads may go on recording while the caller reads.
    return state_->entries;
}

void LogCapture::record(LogEntry entry) {
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back(std::move(entry));
}

}  // namespace platform
