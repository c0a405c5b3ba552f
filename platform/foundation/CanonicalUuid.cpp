#include "platform/foundation/CanonicalUuid.h"

#include <uuid/uuid.h>

namespace platform {

std::optional<std::string> canonicalUUIDString(std::string_view text) {
    // uuid_parse reads a NUL-terminated string and wants its exact length, so a longer
    // text with a valid beginning is refused rather than cut.
    const std::string terminated(text);
    if (terminated.size() != 36 || terminated.find('\0') != std::string::npos) return std::nullopt;
    uuid_t uuid;
    if (uuid_parse(terminated.c_str(), uuid) != 0) return std::nullopt;
    char canonical[37] = {};
    uuid_unparse_upper(uuid, canonical);
    return std::string(canonical);
}

}  // namespace platform
