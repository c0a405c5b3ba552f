#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::vision {

// A language as the newer recognition request takes it: made from an identifier such as
// "en-US" or "zh-Hans" (an underscore form such as "en_US" is read too), compared by
// what it names rather than by the spelling it was made from.
class Language {
public:
    explicit Language(std::string_view identifier);

    // The identifier in its canonical BCP-47 form ("en-US").
    const std::string& identifier() const { return identifier_; }

    // The parts written in the identifier; a part that was not written is absent (no
    // likely script or region is filled in).
    std::optional<std::string> languageCode() const;  // "zh"
    std::optional<std::string> script() const;        // "Hans"
    std::optional<std::string> region() const;        // "TW"

    // The shortest identifier that names the same language: likely parts dropped
    // ("en-US" gives "en", "zh-Hant" gives "zh-TW").
    std::string minimalIdentifier() const;
    // The identifier with the likely parts filled in ("en" gives "en-Latn-US").
    std::string maximalIdentifier() const;

    bool operator==(const Language& other) const { return identifier_ == other.identifier_; }

private:
    std::string localeID_;  // ICU's form, "zh_Hant_TW"
    std::string identifier_;
};

}  // namespace platform::vision
