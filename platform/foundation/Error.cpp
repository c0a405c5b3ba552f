/*
 * Describes failures as a domain, a code and a map of details, and converts caught exceptions into
 * that form. Errors nest through shared pointers in the map; both the debug text and errorChain
 * stop after kErrorChainLimit errors, so a very long chain cannot run away. The constructor and
 * setUserInfo both refresh description_, which would otherwise go stale.
 */
#include "platform/foundation/Error.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

namespace platform {
namespace {

// Domain "D" with code 5 ends in "(D error 5.)".
std::string genericDescription(const std::string& domain, std::int64_t code) {
    return "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace

Error::Error(std::string domain, std::int64_t code, UserInfo userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {
    description_ = localizedDescription();
}

Error::~Error() = default;

void Error::setUserInfo(UserInfo userInfo) {
    userInfo_ = std::move(userInfo);
    description_ = localizedDescription();
}

std::string Error::localizedDescription() const {
    auto it = userInfo_.find(std::string(NSLocalizedDescriptionKey));
    if (it != userInfo_.end()) {
        // A description stored as anything but a string is passed over for the generic text.
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    }
    return genericDescription(domain_, code_);
}

std::string Error::debugDescription() const {
    std::string out;
    // One budget serves the whole tree, not each branch: every rendered error takes one from it,
    // so maps with several nested errors cannot multiply the output.
    int budget = kErrorChainLimit;
    render(out, budget);
    return out;
}

void Error::render(std::string& out, int& budget) const {
    --budget;
    out += "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " ";
    appendQuoted(out, localizedDescription());
    out += " UserInfo={";
    renderUserInfo(out, budget);
    out += "}";
}

void Error::renderUserInfo(std::string& out, int& budget) const {
    bool first = true;
    for (const auto& [key, value] : userInfo_) {
        if (!first) out += ", ";
        first = false;
        out += key + "=";
        if (const auto* text = std::get_if<std::string>(&value)) {
            out += *text;
        } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            out += std::to_string(*integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            // std::to_string writes six decimals, so 0.5 appears as 0.500000.
            out += std::to_string(*real);
        } else if (const auto& nested = std::get<ErrorPtr>(value)) {
            if (budget <= 0) {
                out += "<nested errors omitted>";
            } else {
                out += "{";
                nested->render(out, budget);
                out += "}";
            }
        } else {
            // Reached by a null error pointer. std::get above throws for a type not tested before
            // it, so a new value type needs its own branch.
            out += "nil";
        }
    }
}

ErrorPtr Error::underlyingError() const {
    auto it = userInfo_.find(std::string(NSUnderlyingErrorKey));
    if (it == userInfo_.end()) return nullptr;
    if (const auto* nested = std::get_if<ErrorPtr>(&it->second)) return *nested;
    return nullptr;
}

ErrorPtr Error::clone() const { return std::make_shared<Error>(*this); }

void Error::raise() const { throw *this; }

std::vector<const Error*> errorChain(const Error& error) {
    std::vector<const Error*> chain;
    const Error* current = &error;
    while (current != nullptr && chain.size() < static_cast<std::size_t>(kErrorChainLimit)) {
        chain.push_back(current);
        // The temporary shared pointer dies here; the nested error lives on through its parent's
        // details. The returned pointers therefore hold only while `error` exists and the details
        // along the chain stay unchanged.
        current = current->underlyingError().get();
    }
    return chain;
}

ErrorPtr makeError(std::string domain, std::int64_t code, UserInfo userInfo) {
    return std::make_shared<Error>(std::move(domain), code, std::move(userInfo));
}

// Replaces an underlying error already in the map; the map is taken by value, so a caller's own
// copy keeps its entry.
UserInfo withUnderlying(UserInfo userInfo, ErrorPtr underlying) {
    userInfo[std::string(NSUnderlyingErrorKey)] = std::move(underlying);
    return userInfo;
}

// Rethrows to learn the type. The first matching handler wins, so derived types must stand before
// their bases: filesystem_error before system_error, and std::exception after both.
ErrorPtr toError(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const Error& error) {
        return error.clone();
    } catch (const std::filesystem::filesystem_error& error) {
        return posixError(error.code().value());
    } catch (const std::system_error& error) {
        const auto& category = error.code().category();
        // Only codes of these categories are taken as errno values. A std::ios_base::failure, for
        // instance, carries stream code 1, which would otherwise read as EPERM.
        if (category == std::generic_category() || category == std::system_category()) {
            return posixError(error.code().value());
        }
        return makeError("Corvane.UnexpectedError", error.code().value(),
                         {{std::string(NSLocalizedDescriptionKey), std::string(error.what())}});
    } catch (const std::bad_alloc&) {
        return posixError(ENOMEM);
    } catch (const std::exception& error) {
        return makeError("Corvane.UnexpectedError", 1,
                         {{std::string(NSLocalizedDescriptionKey), std::string(error.what())}});
    } catch (...) {
        return makeError("Corvane.UnexpectedError", 0);
    }
}

// Call it only while an exception is being handled: elsewhere current_exception() is null, which
// rethrow_exception does not allow.
ErrorPtr currentError() { return toError(std::current_exception()); }

}  // namespace platform
