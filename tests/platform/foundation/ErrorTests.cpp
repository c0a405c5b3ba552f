/*
 * Checks how errors describe themselves, how chains of underlying errors are walked and printed,
 * and how C++ exceptions turn into Error objects and back. Walks and rendering share a limit of
 * eight errors, which also ends a chain that loops. currentError takes the exception being
 * handled, so the conversion tests call it from inside a catch block. The last tests cover errno
 * values and cancellation through a stop token.
 */
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PosixError.h"
#include "tests/support/ErrorFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>

namespace platform {
namespace {

using corvane::test::chain;
using corvane::test::MutableError;

TEST(Error, DescribesItselfWithItsOwnTextOrTheGenericSentence) {
    Error plain("SomeDomain", 42);
    EXPECT_EQ(plain.localizedDescription(), "The operation couldn\u2019t be completed. (SomeDomain error 42.)");
    EXPECT_STREQ(plain.what(), plain.localizedDescription().c_str());

    // A description in the user info replaces the generic sentence entirely; domain and code no
    // longer appear.
    Error described("SomeDomain", 1, {{std::string(NSLocalizedDescriptionKey), std::string("Disk on fire")}});
    EXPECT_EQ(described.localizedDescription(), "Disk on fire");
}

TEST(Error, DebugDescriptionShowsNestedErrorsAndUserInfo) {
    // The inner error travels in the outer one's user info beside Count and Ratio, and the text
    // has to show both levels.
    auto error = makeError("Outer", 3,
                           withUnderlying({{"Count", std::int64_t{7}}, {"Ratio", 0.5}},
                                          makeError("Inner", -12, {{"Detail", std::string("E5RT said no")}})));
    const std::string text = error->debugDescription();
    EXPECT_NE(text.find("Error Domain=Outer Code=3"), std::string::npos);
    EXPECT_NE(text.find("Count=7"), std::string::npos);
    EXPECT_NE(text.find("Error Domain=Inner Code=-12"), std::string::npos);
    EXPECT_NE(text.find("Detail=E5RT said no"), std::string::npos);
}

TEST(Error, ChainWalksStopAfterEightErrors) {
    // Codes run from 1 at the outermost error to 9 at the innermost, so a walk cut at eight ends
    // with code 8.
    auto nine = chain({{"D", 1}, {"D", 2}, {"D", 3}, {"D", 4}, {"D", 5}, {"D", 6}, {"D", 7}, {"D", 8}, {"D", 9}});
    auto members = errorChain(*nine);
    ASSERT_EQ(members.size(), 8U);
    EXPECT_EQ(members.front()->code(), 1);
    EXPECT_EQ(members.back()->code(), 8);

    // The walk counts the starting error itself, so an error with nothing beneath it gives one
    // member.
    auto one = makeError("D", 1);
    EXPECT_EQ(errorChain(*one).size(), 1U);
}

TEST(Error, SelfReferentialChainEndsInWalksAndRendering) {
    auto loop = std::make_shared<MutableError>("Loop", 5);
    loop->setUnderlying(loop);

    EXPECT_EQ(errorChain(*loop).size(), 8U);
    const std::string text = loop->debugDescription();  // must return, not recurse for ever
    std::size_t domains = 0;
    // Searching on from at + 1 steps past the match just counted; starting again at the same
    // position would never end.
    for (std::size_t at = text.find("Domain=Loop"); at != std::string::npos; at = text.find("Domain=Loop", at + 1)) {
        ++domains;
    }
    EXPECT_EQ(domains, 8U);
    EXPECT_NE(text.find("<nested errors omitted>"), std::string::npos);
    // Objects that own each other through shared_ptr are never freed, so the cycle is undone once
    // the checks are over.
    loop->breakCycle();
}

TEST(Error, TypedErrorsKeepTheirTypeWhenKeptAndRethrown) {
    ErrorPtr kept;
    try {
        throw CancellationError();
    } catch (...) {
        kept = currentError();
    }
    // The kept pointer is to the base type, so only the dynamic type shows that nothing was sliced
    // off; raise must then throw that same type for typed catch clauses to work.
    ASSERT_NE(dynamic_cast<const CancellationError*>(kept.get()), nullptr);
    EXPECT_EQ(kept->domain(), "Swift.CancellationError");
    EXPECT_THROW(kept->raise(), CancellationError);
}

TEST(Error, ForeignExceptionsBecomeFoundationErrors) {
    // Throws and converts within one call. The empty pointer is returned only if thrower throws
    // nothing.
    auto convert = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return currentError();
        }
        return ErrorPtr();
    };
    auto missing = convert([] {
        throw std::filesystem::filesystem_error("gone", std::make_error_code(std::errc::no_such_file_or_directory));
    });
    EXPECT_EQ(missing->domain(), NSPOSIXErrorDomain);
    EXPECT_EQ(missing->code(), ENOENT);

    auto memory = convert([] { throw std::bad_alloc(); });
    EXPECT_EQ(memory->domain(), NSPOSIXErrorDomain);
    EXPECT_EQ(memory->code(), ENOMEM);

    // An exception without an errno equivalent keeps its what() text as the description.
    auto other = convert([] { throw std::runtime_error("odd"); });
    EXPECT_EQ(other->localizedDescription(), "odd");
}

TEST(PosixError, CarriesTheErrnoValueAndTheSystemMessage) {
    auto error = posixError(EACCES);
    EXPECT_EQ(error->domain(), "NSPOSIXErrorDomain");
    EXPECT_EQ(error->code(), EACCES);
    EXPECT_NE(error->localizedDescription().find("Permission denied"), std::string::npos);
}

TEST(CancellationError, IsThrownOnlyOnceTheTokenIsStopped) {
    // Both tokens come from the same source, so only request_stop separates the call that passes
    // from the one that throws.
    std::stop_source source;
    EXPECT_NO_THROW(checkCancellation(source.get_token()));
    source.request_stop();
    EXPECT_THROW(checkCancellation(source.get_token()), CancellationError);
}

}  // namespace
}  // namespace platform
