#pragma once

#include "platform/foundation/ScopedOverride.h"

#include <string>

namespace platform {

// Where the systemd journal takes entries.
inline constexpr const char* kJournalSocketPath = "/run/systemd/journal/socket";

// True when something listens on the datagram socket at `path`. sd_journal_send reports
// success when the journal's socket is missing, so this is the only way to learn that an
// entry sent there would vanish.
bool journalListensAt(const std::string& path);

// journalListensAt for the journal's socket, asked at the first call and then remembered:
// a journal does not come and go under a running session, and logging stays cheap.
bool journalIsAvailable();

// For tests: the socket journalIsAvailable asks about from now on (asked afresh at its
// next call). Returns the previous path.
std::string exchangeJournalSocketPath(std::string path);
using ScopedJournalSocketPath = ScopedOverride<std::string, &exchangeJournalSocketPath>;

}  // namespace platform
