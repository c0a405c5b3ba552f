/*
 * Exercises the store that keeps one pending reset request on disk, guarded by a lock file beside
 * it. Creating a request takes the lock, checks whether an existing request is old enough to
 * replace, writes the new one and frees the lock again. Reading, removing and finishing are then
 * tried against missing, damaged and foreign requests. Ages follow the fixture's clock, which the
 * tests move by hand, and most results are compared through outcome, which turns a thrown error
 * into text.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/CacheResetStore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PosixError.h"
#include "tests/TextRecognitionSupport/cache/PendingResetFixture.h"
#include "tests/platform/foundation/HoldingChild.h"
#include "tests/support/CaseName.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::fileMode;
using test::HoldingChild;
using test::namesIn;
using test::readFile;
using test::writeFile;

const std::string kCacheResetDomain(CacheResetError::domainName);

// "ok", or the domain and code the call threw.
template <class Call>
std::string outcome(Call call) {
    // Domain and code go into one string, so a failed comparison shows both.
    const auto error = test::thrownError(call);
    return error ? error->domain() + " " + std::to_string(error->code()) : "ok";
}

std::string cacheReset(CacheResetError::Code code) { return kCacheResetDomain + " " + std::to_string(code); }
std::string posix(int code) { return "NSPOSIXErrorDomain " + std::to_string(code); }

// A second process that holds the reset lock until it is killed.
HoldingChild childHoldingLock(const CacheResetStore& store) {
    // The lambda copies the store, so the child does not depend on the caller's object. The
    // recovery folder must exist beforehand, or there is nothing to lock and the child throws.
    return HoldingChild([store] {
        // Static, so the lock outlives the lambda and stays held until the process ends.
        static std::optional<platform::FileLock> held;
        held = store.acquireLock();
        if (!held) throw std::runtime_error("no folder to lock in");
    });
}

class CacheResetStoreTest : public test::PendingResetFixture {};

TEST_F(CacheResetStoreTest, LivesInTheApplicationSupportFolderOfTheBundle) {
    EXPECT_EQ(CacheResetStore().directory(), recovery);
    const platform::ScopedBundleOverride invalid({"app corvane", "1.0"});
    // The identifier is checked in the constructor, so a store for an invalid bundle cannot come
    // into being.
    EXPECT_EQ(outcome([] { CacheResetStore(); }), cacheReset(CacheResetError::invalidBundleIdentifier));
    EXPECT_FALSE(fs::exists(home / "data")) << "building the store creates nothing";
}

TEST_F(CacheResetStoreTest, ALockNeedsBothFoldersAndCreatesNothingWithoutThem) {
    EXPECT_FALSE(store.acquireLock().has_value());
    // Only the parent exists now; an absent recovery folder still means no lock, reported as an
    // empty result and not as an error.
    fs::create_directories(recovery.parent_path());
    EXPECT_FALSE(store.acquireLock().has_value());
    EXPECT_EQ(namesIn(recovery.parent_path()), std::vector<std::string>{});

    fs::create_directories(recovery);
    auto lock = store.acquireLock();
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(fileMode(recovery / "reset.lock"), 0600U);
    // The lock also excludes a second attempt from the same process, not just from others.
    EXPECT_EQ(outcome([&] { store.acquireLock(); }), cacheReset(CacheResetError::resetInProgress));
    CacheResetStore::releaseLock(*lock);
    EXPECT_TRUE(store.acquireLock().has_value());
    EXPECT_TRUE(fs::exists(recovery / "reset.lock")) << "the lock file stays";
}

// Each step puts one obstacle in the path and clears it before the next: a linked recovery folder,
// a file in its place, a linked lock file and a linked parent folder.
TEST_F(CacheResetStoreTest, ALockIsNeverTakenThroughALinkOrInAFile) {
    fs::create_directories(home / "elsewhere" / "OCRRecovery");
    fs::create_directories(recovery.parent_path());
    fs::create_directory_symlink(home / "elsewhere" / "OCRRecovery", recovery);
    EXPECT_EQ(outcome([&] { store.acquireLock(); }), cacheReset(CacheResetError::unsafeDirectory));
    // Removes the link itself and leaves its target, which the last step needs again.
    fs::remove(recovery);

    writeFile(recovery, "");
    EXPECT_EQ(outcome([&] { store.acquireLock(); }), cacheReset(CacheResetError::unsafeDirectory));
    fs::remove(recovery);

    fs::create_directory(recovery);
    writeFile(home / "elsewhere" / "lock", "");
    fs::create_symlink(home / "elsewhere" / "lock", recovery / "reset.lock");
    // The folder is sound here and only the lock file is a link, so the refusal comes as the
    // system's ELOOP and not as a CacheResetError.
    EXPECT_EQ(outcome([&] { store.acquireLock(); }), posix(ELOOP));

    fs::remove_all(home / "data");
    fs::create_directories(home / "data");
    // elsewhere already holds an OCRRecovery folder, so what lies behind this link looks complete
    // and the link has to be noticed at the parent level.
    fs::create_directory_symlink(home / "elsewhere", recovery.parent_path());
    EXPECT_EQ(outcome([&] { store.acquireLock(); }), cacheReset(CacheResetError::unsafeDirectory));
    EXPECT_EQ(outcome([&] { store.createRequest(kOldInstance); }), cacheReset(CacheResetError::unsafeDirectory));
    EXPECT_FALSE(fs::exists(home / "elsewhere" / "OCRRecovery" / "pending-reset.json"));
}

TEST_F(CacheResetStoreTest, AnotherProcessHoldingTheLockMakesEveryAttemptBusyUntilItDies) {
    // Without this folder the child could not take the lock.
    fs::create_directories(recovery);
    HoldingChild child = childHoldingLock(store);

    EXPECT_EQ(outcome([&] { store.acquireLock(); }), cacheReset(CacheResetError::resetInProgress));
    EXPECT_EQ(outcome([&] { store.createRequest(kOldInstance); }), cacheReset(CacheResetError::resetInProgress));
    EXPECT_FALSE(fs::exists(requestFile)) << "nothing is written without the lock";

    // The system drops a dead process's lock, so a crash during a reset does not block later ones,
    // although the lock file remains.
    child.kill();
    EXPECT_EQ(outcome([&] { store.createRequest(kOldInstance); }), "ok");
}

TEST_F(CacheResetStoreTest, CreatingOnACleanAccountMakesTheFoldersAndLeavesTheLockFree) {
    const auto request = store.createRequest(kOldInstance);
    EXPECT_EQ(request.id.size(), 36U);
    EXPECT_EQ(request.parentPID, kOldInstance);
    // The creation time comes from the fixture's clock, which stands still, so it can be compared
    // exactly.
    EXPECT_EQ(request.createdAt, now());
    EXPECT_FALSE(request.isCancelled);

    EXPECT_EQ(stored(), request);
    EXPECT_EQ(namesIn(recovery), (std::vector<std::string>{"pending-reset.json", "reset.lock"}))
        << "no temporary file is left beside them";
    EXPECT_EQ(fileMode(recovery / "reset.lock"), 0600U);
    EXPECT_EQ(fileMode(requestFile), 0600U);
    EXPECT_TRUE(store.acquireLock().has_value()) << "the lock was released";
    // Without this step the second call would be refused, because the first request would still be
    // younger than the lifetime.
    clock.advance(CacheResetStore::requestLifetime);
    EXPECT_NE(store.createRequest(kOldInstance).id, request.id) << "every request has an id of its own";
}

// A write of the request killed half-way leaves its hidden temporary beside it; the next
// request sweeps an old one and leaves a young one, which a write may still be filling.
TEST_F(CacheResetStoreTest, CreatingSweepsStaleTemporariesOfEarlierWrites) {
    fs::create_directories(recovery);
    writeFile(recovery / ".pending-reset.json.Ab12Cd", "{\"partial");
    writeFile(recovery / ".pending-reset.json.n0wNow", "{\"partial");
    // Taken from the real clock and not the fixture's, because the untouched file gets its time
    // from the system.
    const auto since1970 = std::chrono::duration_cast<std::chrono::seconds>(
                               (std::chrono::system_clock::now() - std::chrono::minutes(3)).time_since_epoch())
                               .count();
    // The first value is the access time and the second the modification time. Only Ab12Cd is set
    // back by three minutes; n0wNow keeps the time of its writing and so counts as young.
    const timespec times[2] = {{since1970, 0}, {since1970, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (recovery / ".pending-reset.json.Ab12Cd").c_str(), times, 0), 0);

    store.createRequest(kOldInstance);

    EXPECT_EQ(namesIn(recovery),
              (std::vector<std::string>{".pending-reset.json.n0wNow", "pending-reset.json", "reset.lock"}));
}

struct ExistingCase {
    const char* name;
    // In seconds; a negative age is a request dated in the future.
    double age;  // of the request already on disk
    bool replaced;
};

class CreateOverExisting : public test::PendingResetFixture, public ::testing::WithParamInterface<ExistingCase> {};

// The limit itself counts as expired: at 119.9 seconds the old request blocks, at 120 it is
// replaced.
TEST_P(CreateOverExisting, ReplacesOnlyARequestOfAtLeastTheLifetime) {
    const auto existing = requestAged(GetParam().age);
    put(existing);
    if (GetParam().replaced) {
        const auto created = store.createRequest(7);
        EXPECT_EQ(stored(), created);
    } else {
        EXPECT_EQ(outcome([&] { store.createRequest(7); }), cacheReset(CacheResetError::resetInProgress));
        EXPECT_EQ(stored(), existing) << "the younger request stays as it was";
        // A refusal must free the lock as well, or one early attempt would block those that
        // follow.
        EXPECT_TRUE(store.acquireLock().has_value()) << "the lock was released";
    }
}

INSTANTIATE_TEST_SUITE_P(Ages, CreateOverExisting,
                         ::testing::Values(ExistingCase{"justWritten", 0, false},
                                           ExistingCase{"justYoungerThanTheLifetime", 119.9, false},
                                           ExistingCase{"exactlyTheLifetime", 120, true},
                                           ExistingCase{"older", 3600, true},
                                           ExistingCase{"datedAhead", -10, false}),
                         test::CaseName());

// The request is dated 30 seconds ahead. After 149 seconds its age is 119, still too young; one
// more second makes it 120 and it can be replaced.
TEST_F(CacheResetStoreTest, ARequestDatedAheadBlocksUntilTheClockPassesItsDatePlusTheLifetime) {
    put(requestAged(-30));
    clock.advance(149);
    EXPECT_EQ(outcome([&] { store.createRequest(7); }), cacheReset(CacheResetError::resetInProgress));
    clock.advance(1);
    EXPECT_EQ(outcome([&] { store.createRequest(7); }), "ok");
}

struct DamagedCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; all they need is the
    // path, whose folder exists by then.
    void (*arrange)(const fs::path& requestFile);
};

class CreateOverDamaged : public test::PendingResetFixture, public ::testing::WithParamInterface<DamagedCase> {};

// A request that cannot be read would block every reset for good: it is moved aside,
// kept, logged, and the new request written.
TEST_P(CreateOverDamaged, SetsTheOldFileAsideAndWritesTheNewRequest) {
    fs::create_directories(recovery);
    GetParam().arrange(requestFile);
    const platform::LogCapture log;

    const auto created = store.createRequest(7);

    EXPECT_EQ(stored(), created);
    // The name carries the time of the fixture's clock, which makes it predictable.
    ASSERT_EQ(setAside(), std::vector<std::string>{"pending-reset.damaged-20240501T093000Z.json"});
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].level, platform::LogLevel::error);
    EXPECT_NE(entries[0].redacted().find("set aside as pending-reset.damaged-20240501T093000Z.json"),
              std::string::npos)
        << entries[0].redacted();
}

// The rows cover text that does not parse, valid JSON without isCancelled, and a folder or a link
// where a regular file belongs.
INSTANTIATE_TEST_SUITE_P(
    Files, CreateOverDamaged,
    ::testing::Values(DamagedCase{"garbage", [](const fs::path& file) { writeFile(file, "{\"id\": 12"); }},
                      DamagedCase{"missingKey",
                                  [](const fs::path& file) {
                                      writeFile(file, "{\"id\":\"6F1C2B7E-3D4A-4E8B-9C0D-112233445566\","
                                                      "\"parentPID\":1,\"createdAt\":1}");
                                  }},
                      DamagedCase{"folderInItsPlace", [](const fs::path& file) { fs::create_directory(file); }},
                      DamagedCase{"linkInItsPlace",
                                  [](const fs::path& file) {
                                      writeFile(file.parent_path() / "real.json", "{}");
                                      // A relative target is looked up from the link's own folder,
                                      // so it reaches the real.json written beside it.
                                      fs::create_symlink("real.json", file);
                                  }}),
    test::CaseName());

TEST_F(CacheResetStoreTest, SettingAsideKeepsTheBytesAndNeverReplacesAnEarlierOne) {
    putText("first damage");
    EXPECT_EQ(store.readRequestSettingAsideDamage(), std::nullopt);
    // The clock has not moved, so this file would get the same name as the first; it takes the
    // suffix -2 instead of overwriting it.
    putText("second damage, same second");
    EXPECT_EQ(store.readRequestSettingAsideDamage(), std::nullopt);

    // The -2 file is listed first because a hyphen sorts before a full stop.
    EXPECT_EQ(setAside(), (std::vector<std::string>{"pending-reset.damaged-20240501T093000Z-2.json",
                                                    "pending-reset.damaged-20240501T093000Z.json"}));
    EXPECT_EQ(readFile(recovery / "pending-reset.damaged-20240501T093000Z.json"), "first damage");
    EXPECT_EQ(readFile(recovery / "pending-reset.damaged-20240501T093000Z-2.json"), "second damage, same second");
    EXPECT_FALSE(fs::exists(requestFile));
}

TEST_F(CacheResetStoreTest, ReadingReportsMissingUnreadableAndDamagedFilesApart) {
    EXPECT_EQ(outcome([&] { store.readRequest(); }), posix(ENOENT));
    // Makes the recovery folder and also a folder in the request's place, which reading reports as
    // EISDIR.
    fs::create_directories(requestFile);
    EXPECT_EQ(outcome([&] { store.readRequest(); }), posix(EISDIR));
    fs::remove(requestFile);
    // Valid JSON but not an object, so it counts as damaged, with the same code as text that does
    // not parse.
    putText("[]");
    EXPECT_EQ(outcome([&] { store.readRequest(); }), "NSCocoaErrorDomain 4864");
    EXPECT_TRUE(fs::exists(requestFile)) << "plain reading never moves anything";
    EXPECT_EQ(store.readRequestSettingAsideDamage(), std::nullopt);
    fs::remove_all(recovery);
    EXPECT_EQ(store.readRequestSettingAsideDamage(), std::nullopt) << "missing: nothing to set aside";
}

TEST_F(CacheResetStoreTest, RemovingTouchesOnlyTheRequestOfThatID) {
    // Having nothing to remove is a success, so a caller need not check first.
    EXPECT_EQ(outcome([&] { store.removeRequest("6F1C2B7E-3D4A-4E8B-9C0D-112233445566"); }), "ok");

    const auto request = requestAged(10);
    put(request);
    store.removeRequest("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(stored(), request);

    // Written by hand in lower case: the same request.
    auto text = request.encoded();
    // The ids must be compared without regard to case, or a request edited by hand could not be
    // removed.
    text.replace(text.find(request.id), request.id.size(), "6f1c2b7e-3d4a-4e8b-9c0d-112233445566");
    putText(text);
    store.removeRequest(request.id);
    EXPECT_FALSE(fs::exists(requestFile));

    putText("not json");
    // A damaged file has no id to compare, so removal fails with the decoding error and leaves the
    // bytes as they are.
    EXPECT_EQ(outcome([&] { store.removeRequest(request.id); }), "NSCocoaErrorDomain 4864");
    EXPECT_EQ(readFile(requestFile), "not json");
}

TEST_F(CacheResetStoreTest, FinishingRewritesAsCancelledOrWithdraws) {
    const auto request = store.createRequest(kOldInstance);
    // Moves the clock so that a rewrite which stamped a new date would show up in the comparison
    // below.
    clock.advance(30);
    store.finishRequest(request, true);
    auto cancelled = request;
    cancelled.isCancelled = true;
    EXPECT_EQ(stored(), cancelled) << "every other value is the given request's";

    // The given request still says it is not cancelled while the stored one is, so the two are
    // matched by id and not by their full contents.
    store.finishRequest(request, false);
    EXPECT_FALSE(fs::exists(requestFile));
}

TEST_F(CacheResetStoreTest, FinishingLeavesMissingDamagedAndForeignRequestsAlone) {
    const auto request = requestAged(5);
    // true would rewrite the request as cancelled and false would remove it; with no file both do
    // nothing and report no error.
    store.finishRequest(request, true);
    store.finishRequest(request, false);
    EXPECT_FALSE(fs::exists(requestFile)) << "nothing is written for a missing request";

    putText("damaged");
    // Unlike removeRequest, finishing lets a damaged file pass without an error, and it does not
    // set the file aside.
    store.finishRequest(request, true);
    store.finishRequest(request, false);
    EXPECT_EQ(readFile(requestFile), "damaged");
    EXPECT_TRUE(setAside().empty());

    // Only the id differs, so the id alone keeps a finished reset from cancelling or withdrawing a
    // request that is not its own.
    auto foreign = request;
    foreign.id = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    put(foreign);
    store.finishRequest(request, true);
    store.finishRequest(request, false);
    EXPECT_EQ(stored(), foreign);
}

}  // namespace
}  // namespace corvane
