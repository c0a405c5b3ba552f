/*
 * Draws UUIDs from libuuid and returns them as text.
 */
#include "platform/foundation/Uuid.h"

#include <uuid/uuid.h>

namespace platform {

std::string makeUUIDString() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // 32 digits, 4 hyphens and the terminating null: 37.
    char text[37] = {};
    uuid_unparse_upper(uuid, text);
    return text;
}

}  // namespace platform
