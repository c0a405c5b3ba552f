/*
 * Takes each restart error through a cloned, type-erased pointer and checks that its identity
 * survives: domain, number, case name in the debug text, and the concrete type when raised.
 */
#include "TextRecognitionSupport/cache/RestartError.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace corvane::ApplicationRestart {
namespace {

TEST(RestartError, TheCaseIsTheCodeUnderTheDomainOfItsQualifiedName) {
    const std::pair<RestartError::Code, const char*> cases[] = {
        {RestartError::noReplacementProcess, "noReplacementProcess"},
        {RestartError::terminationCancelled, "terminationCancelled"},
    };
    // Codes count up from 0 in table order, so noReplacementProcess must be 0 and
    // terminationCancelled 1.
    int expectedCode = 0;
    for (const auto& [code, name] : cases) {
        const platform::ErrorPtr kept = RestartError(code).clone();
        EXPECT_EQ(kept->domain(), "TextRecognitionSupport.ApplicationRestart.RestartError");
        EXPECT_EQ(kept->code(), expectedCode++);
        EXPECT_NE(kept->debugDescription().find(name), std::string::npos) << kept->debugDescription();
        EXPECT_THROW(kept->raise(), RestartError);
    }
}

}  // namespace
}  // namespace corvane::ApplicationRestart
