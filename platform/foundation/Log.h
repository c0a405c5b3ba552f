#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { debug, info, notice, error, fault };

// One piece of a log message. Literal text and numbers are public; values wrapped by
// privateValue() reach the journal as "<private>".
struct LogSegment {
    LogSegment(const char* value) : text(value) {}              // NOLINT(google-explicit-constructor)
    LogSegment(std::string value) : text(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    LogSegment(std::string value, bool secret) : text(std::move(value)), isPrivate(secret) {}

    std::string text;
    bool isPrivate = false;
};

inline LogSegment privateValue(std::string text) { return {std::move(text), true}; }

struct LogEntry {
    std::string subsystem;
    std::string category;
    LogLevel level = LogLevel::info;
    std::vector<LogSegment> segments;

    // The message as the journal receives it: private segments replaced by "<private>".
    std::string redacted() const;
};

// A log channel: one subsystem (the bundle identifier) and one category per component.
// Entries go to the systemd journal, with the subsystem and category as fields of
// their own; where no journal listens, notices and worse go to standard error instead.
class Logger {
public:
    Logger(std::string subsystem, std::string category);

    // The channel of a component under the main bundle's identifier ("Corvane" without one).
    static Logger forCategory(std::string category);

    void log(LogLevel level, std::vector<LogSegment> segments) const;
    void debug(std::vector<LogSegment> segments) const { log(LogLevel::debug, std::move(segments)); }
    void info(std::vector<LogSegment> segments) const { log(LogLevel::info, std::move(segments)); }
    void notice(std::vector<LogSegment> segments) const { log(LogLevel::notice, std::move(segments)); }
    void error(std::vector<LogSegment> segments) const { log(LogLevel::error, std::move(segments)); }
    void fault(std::vector<LogSegment> segments) const { log(LogLevel::fault, std::move(segments)); }

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }

private:
    std::string subsystem_;
    std::string category_;
};

// While alive, every entry logged in the process is recorded here instead of being sent
// to the journal. Meant for tests; only one may be alive at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;

private:
    friend class Logger;
    void record(LogEntry entry);
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
