#pragma once

#include "TextRecognitionSupport/cache/CacheResetRequest.h"
#include "TextRecognitionSupport/cache/CacheResetStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/ReferenceDate.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

// A user account of its own (data, cache and runtime folders in a temporary folder), a
// bundle identifier, and a manual clock on an installed manual main executor, so that
// "now" and every pause are the test's to move.
class PendingResetFixture : public ::testing::Test {
protected:
    static constexpr const char* kBundle = "app.corvane.Tests";
    static constexpr std::int32_t kOldInstance = 4242;
    // 2024-05-01T09:30:00Z
    static inline const platform::Date kNow = platform::Date{} + std::chrono::seconds(1714555800);

    TemporaryFolder home;
    ScopedEnvironment data{"XDG_DATA_HOME", (home / "data").string()};
    ScopedEnvironment caches{"XDG_CACHE_HOME", (home / "cache").string()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", (home / "runtime").string()};
    platform::ScopedBundleOverride bundle{{kBundle, "1.0"}};
    platform::ManualClock clock{kNow};
    std::shared_ptr<platform::ManualExecutor> executor = std::make_shared<platform::ManualExecutor>(clock);
    platform::ScopedMainExecutor installed{executor};

    const std::filesystem::path recovery = home / "data" / kBundle / "OCRRecovery";
    const std::filesystem::path requestFile = recovery / "pending-reset.json";
    CacheResetStore store{recovery};

    double now() const { return platform::secondsSinceReferenceDate(clock.now()); }

    // A request written `age` seconds ago (negative: ahead of the clock).
    CacheResetRequest requestAged(double age, std::int32_t parentPID = kOldInstance, bool cancelled = false) const {
        return {"6F1C2B7E-3D4A-4E8B-9C0D-112233445566", parentPID, now() - age, cancelled};
    }

    void put(const CacheResetRequest& request) const { putText(request.encoded()); }
    void putText(const std::string& text) const { writeFile(requestFile, text); }

    std::optional<CacheResetRequest> stored() const {
        if (!std::filesystem::exists(requestFile)) return std::nullopt;
        return CacheResetRequest::decode(readFile(requestFile));
    }

    // The damaged request files that were moved aside.
    std::vector<std::string> setAside() const {
        std::vector<std::string> names;
        if (!std::filesystem::is_directory(recovery)) return names;
        for (const auto& name : namesIn(recovery)) {
            if (name.starts_with("pending-reset.damaged-")) names.push_back(name);
        }
        return names;
    }
};

}  // namespace corvane::test
