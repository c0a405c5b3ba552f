#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane {

struct ReportFacts;

// The in-memory record of one recognition incident. It holds no image, recognized text,
// custom words, path, host or user name, or raw error message: errors are kept as their
// domain and code and the runtime they mention.
struct RecognitionDiagnostics {
    struct ErrorDetails {
        std::string domain;
        std::int64_t code = 0;
        std::optional<std::string> runtime;      // "e5rt", "espresso" or "anecf"
        std::optional<std::int64_t> runtimeCode;  // only for "e5rt"
        bool operator==(const ErrorDetails&) const = default;
        std::string description() const;  // as the report writes it
    };

    struct Attempt {
        std::string backend;
        std::string api = "unspecified";
        std::string revision = "unspecified";
        std::string level = "unspecified";
        std::vector<std::string> languages;
        std::vector<std::string> omittedLanguages;
        std::vector<std::string> supportedLanguages;
        std::optional<bool> autoLanguage;
        std::optional<bool> languageCorrection;
        std::optional<int> customWordCount;
        std::optional<std::int64_t> elapsedMilliseconds;
        std::optional<int> resultCount;
        bool skipsModel = false;
        std::string state = "C";
        std::string phase = "configuration";
        std::string supportedDevices = "not queried";
        std::string selectedDevices = "automatic selection";
        std::optional<std::string> skipReason;
        std::vector<ErrorDetails> errors;
        bool operator==(const Attempt&) const = default;
    };

    struct Hardware {
        std::optional<std::string> chip;
        std::optional<std::uint32_t> onlineDisplayCount;
        std::optional<std::uint32_t> activeDisplayCount;
        bool operator==(const Hardware&) const = default;
    };

    // The state of the application's compiled-model cache folder.
    struct E5RTCache {
        struct present {
            bool isEmpty;
            bool operator==(const present&) const = default;
        };
        struct inspectionFailed {
            std::string domain;
            std::int64_t code;
            bool operator==(const inspectionFailed&) const = default;
        };
        struct notFound {
            bool operator==(const notFound&) const = default;
        };
        struct bundleIdentifierUnavailable {
            bool operator==(const bundleIdentifierUnavailable&) const = default;
        };

        std::variant<present, inspectionFailed, notFound, bundleIdentifierUnavailable> value;
        bool operator==(const E5RTCache&) const = default;
        std::string description() const;  // as the report writes it
    };

    std::string incidentID;
    platform::Date createdAt;
    std::string route;
    std::string configuration;
    std::vector<Attempt> attempts;
    std::string category = "00";
    std::vector<ErrorDetails> finalErrors;
    Hardware hardware;
    E5RTCache e5rtCache;
    std::string outcome = "failed";

    // The plain-text report for support and the log, without a final newline. The first
    // form reads the running application's facts; the second takes them as given.
    std::string report() const;
    std::string report(const ReportFacts& facts) const;
    // The code the failure alert shows: "none", "2001", "3001", "4001" or 1001 to 1407.
    std::string supportCode() const;
    // A compute failure of the E5RT runtime (code 13) while the model cache holds entries.
    bool isCacheResetSuggested() const;
    // The first model on the first backend ran to an answer, with or without text.
    bool didRunPrimaryPath() const;

    // The details of an error and its underlying errors, outermost first, at most 8.
    static std::vector<ErrorDetails> errorDetails(const platform::Error& error);

    static Hardware currentHardware();
    // The processor's brand: absent when unreadable, longer than 1024 bytes, not UTF-8 or blank.
    static std::optional<std::string> cpuBrand(const std::filesystem::path& cpuinfo = "/proc/cpuinfo");

    static E5RTCache inspectE5RTCache(const std::optional<std::string>& bundleIdentifier);
    static std::filesystem::path cachesDirectory();

    // State letter to report label.
    static const std::map<std::string, std::string>& stateLabels();
};

}  // namespace corvane
