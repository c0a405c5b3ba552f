#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Error;
using ErrorPtr = std::shared_ptr<const Error>;

// A value in an error's user information: text, a number or a nested error.
using UserInfoValue = std::variant<std::string, std::int64_t, double, ErrorPtr>;
using UserInfo = std::map<std::string, UserInfoValue>;

inline constexpr std::string_view NSUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr std::string_view NSLocalizedDescriptionKey = "NSLocalizedDescription";

inline constexpr std::string_view NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr std::string_view NSPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr std::string_view NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr std::string_view VNErrorDomain = "VNErrorDomain";

// Every walk along an error chain, and every rendering of one, looks at no more than
// this many errors (the first included). A chain that refers back to itself therefore
// ends, and a very deep one costs a bounded amount of work.
inline constexpr int kErrorChainLimit = 8;

// An error in the Foundation form: domain, integer code, user information and a
// localized description. Subclasses keep their own typed identity (a task cancellation,
// a recognition failure...) and fill the Foundation fields when they are made, so that
// anyone who only knows the Foundation form still reads them correctly.
//
// Errors are thrown by value as their concrete type and kept as ErrorPtr.
class Error : public std::exception {
public:
    Error(std::string domain, std::int64_t code, UserInfo userInfo = {});
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
    ~Error() override;

    const std::string& domain() const noexcept { return domain_; }
    std::int64_t code() const noexcept { return code_; }
    const UserInfo& userInfo() const noexcept { return userInfo_; }

    // NSLocalizedDescription when present, else the generic sentence naming domain and code.
    std::string localizedDescription() const;

    // The error as a debugger prints it: domain, code, description and user information,
    // nested errors included (at most kErrorChainLimit errors deep).
    virtual std::string debugDescription() const;

    // The error under NSUnderlyingErrorKey, when that value is an error.
    ErrorPtr underlyingError() const;

    const char* what() const noexcept override { return description_.c_str(); }

    virtual ErrorPtr clone() const;
    [[noreturn]] virtual void raise() const;

protected:
    // Lets a subclass finish its user information after construction (a test error that
    // nests itself, for one).
    void setUserInfo(UserInfo userInfo);

    // Renders the user information into `out`, spending from the shared depth budget.
    void renderUserInfo(std::string& out, int& budget) const;
    void render(std::string& out, int& budget) const;

private:
    std::string domain_;
    std::int64_t code_;
    UserInfo userInfo_;
    std::string description_;
};

// Base for concrete error types: gives them value cloning and throwing as themselves.
template <class Derived>
class ErrorKind : public Error {
public:
    using Error::Error;
    ErrorPtr clone() const override { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }
    [[noreturn]] void raise() const override { throw static_cast<const Derived&>(*this); }
};

// The errors of a chain from the outermost inwards, at most kErrorChainLimit of them.
// The pointers stay valid as long as `error` does.
std::vector<const Error*> errorChain(const Error& error);

// Builds a plain Foundation-form error.
ErrorPtr makeError(std::string domain, std::int64_t code, UserInfo userInfo = {});

// Returns `userInfo` with `underlying` stored under NSUnderlyingErrorKey.
UserInfo withUnderlying(UserInfo userInfo, ErrorPtr underlying);

// The exception in flight (call inside a catch block) as an error. Errors of ours keep
// their type; system and file-system errors become POSIX errors; allocation failures
// become ENOMEM; anything else becomes a generic error carrying its message.
ErrorPtr currentError();
ErrorPtr toError(const std::exception_ptr& exception);

}  // namespace platform
