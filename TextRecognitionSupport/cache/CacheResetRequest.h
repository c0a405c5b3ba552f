#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// A pending cache reset, as the instance that asked for it left it for the next one
// ("pending-reset.json"). Stored as one compact JSON object of exactly four keys:
//   "id"          the request's UUID, upper case (read in either case)
//   "parentPID"   the asking process, an integer within the signed 32-bit range
//   "createdAt"   seconds with fraction since 2001-01-01 00:00:00 UTC
//   "isCancelled" set when the asking instance did not quit after all
// All four are required when reading; other keys are ignored.
struct CacheResetRequest {
    std::string id;
    std::int32_t parentPID = 0;
    double createdAt = 0;  // seconds since 2001-01-01 00:00:00 UTC
    bool isCancelled = false;

    bool operator==(const CacheResetRequest&) const = default;

    std::string encoded() const;

    // Throws a decoding error (NSCocoaErrorDomain 4864 for a damaged value or text, 4865
    // for a missing key) when `json` is not such an object.
    static CacheResetRequest decode(std::string_view json);
};

}  // namespace corvane
