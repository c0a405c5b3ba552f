/*
 * Checks a holder of one replaceable value: what a read gives before and after an install, when
 * the default is made, how a scoped override nests, and what reader threads see. Slots of shared
 * pointers carry most cases, because comparing the pointers tells the same object from an equal
 * copy. The counter raised by the default maker shows how often a default was really made. Cases
 * that count set it to zero first, since the maker is shared by the tests of the process.
 */
#include "platform/foundation/ProcessSlot.h"
#include "platform/foundation/ScopedOverride.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Text = std::shared_ptr<const std::string>;

// Atomic because the maker may run on whichever reader thread finds a slot empty.
std::atomic<int> defaultsMade{0};

Text makeDefaultText() {
    ++defaultsMade;
    return std::make_shared<const std::string>("default");
}

// A slot of the process, as the owners of the real ones keep theirs, with its exchange
// function for ScopedOverride.
ProcessSlot<Text>& processText() {
    // Built at the first call and kept until the process ends, so a value left in it would reach
    // later tests; the overrides put back what they replaced.
    static ProcessSlot<Text> slot{&makeDefaultText};
    return slot;
}
// ScopedOverride takes this as a template argument, so it is a plain function that finds the slot
// by itself.
Text exchangeProcessText(Text text) { return processText().exchange(std::move(text)); }
using ScopedProcessText = ScopedOverride<Text, &exchangeProcessText>;

Text text(const char* value) { return std::make_shared<const std::string>(value); }

TEST(ProcessSlot, HoldsItsStartValueUntilAnInstallAndHandsBackWhatItReplaced) {
    ProcessSlot<std::string> slot{"built in"};
    EXPECT_EQ(slot.current(), "built in");
    EXPECT_EQ(slot.exchange("first"), "built in");
    slot.install("second");
    EXPECT_EQ(slot.current(), "second");
    EXPECT_EQ(slot.exchange(""), "second");
    EXPECT_EQ(slot.current(), "") << "without a default maker an empty value stays empty";

    ProcessSlot<std::shared_ptr<int>> none;
    EXPECT_EQ(none.current(), nullptr);
}

TEST(ProcessSlot, MakesItsDefaultAtTheFirstReadAndKeepsItUntilAnInstall) {
    defaultsMade = 0;
    ProcessSlot<Text> slot{&makeDefaultText};
    EXPECT_EQ(defaultsMade, 0) << "nothing is made before it is needed";
    const auto first = slot.current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "default");
    EXPECT_EQ(slot.current(), first) << "the same one, so what was written to it stays";
    EXPECT_EQ(defaultsMade, 1);

    const auto installed = text("installed");
    // Replacing the default hands back that very object, not a copy; the exchange with nullptr
    // below then empties the slot, and the next read makes default number two.
    EXPECT_EQ(slot.exchange(installed), first);
    EXPECT_EQ(slot.current(), installed);
    EXPECT_EQ(slot.exchange(nullptr), installed);
    const auto again = slot.current();
    ASSERT_NE(again, nullptr) << "emptied, it reads as a default again";
    EXPECT_EQ(*again, "default");
    EXPECT_EQ(defaultsMade, 2);
}

TEST(ProcessSlot, AScopedOverrideInstallsForItsLifetimeAndPutsTheDefaultInUseBack) {
    // Read before any override, so that a default exists whose pointer can be compared at the end.
    const auto inUse = processText().current();
    {
        const ScopedProcessText outer(text("outer"));
        EXPECT_EQ(*processText().current(), "outer");
        {
            const ScopedProcessText inner(text("inner"));
            EXPECT_EQ(*processText().current(), "inner");
        }
        EXPECT_EQ(*processText().current(), "outer");
        {
            // Empties the slot, so the read below makes a passing default; the end of this scope
            // puts "outer" back in its place.
            const ScopedProcessText emptied(nullptr);
            EXPECT_EQ(*processText().current(), "default");
        }
        EXPECT_EQ(*processText().current(), "outer");
    }
    EXPECT_EQ(processText().current(), inUse) << "the very default the program had, not a new one";
}

// Readers on worker threads, as the recognizer and the settings are read, while the main
// thread installs one value after another: each read is one whole installed value, which
// stays alive for the reader after it was replaced.
TEST(ProcessSlot, ReadersOnOtherThreadsGetWholeValuesWhileValuesAreInstalled) {
    ProcessSlot<Text> slot{text("start")};
    const std::set<std::string> installed{"start", "a long value that lives on the heap", "b"};
    constexpr int kReaders = 4;
    constexpr int kReads = 20000;
    // Four readers and the main thread make five arrivals, so reading and installing begin
    // together.
    std::latch start(kReaders + 1);
    std::atomic<int> wrong{0};
    std::vector<std::jthread> readers;
    for (int reader = 0; reader < kReaders; ++reader) {
        readers.emplace_back([&] {
            start.arrive_and_wait();
            for (int read = 0; read < kReads; ++read) {
                const auto value = slot.current();
                if (value == nullptr || !installed.contains(*value)) ++wrong;
            }
        });
    }
    start.arrive_and_wait();
    for (int round = 0; round < kReads; ++round) {
        // Even rounds install the long text and odd ones "b", so the slot keeps letting go of a
        // value that a reader may still be comparing.
        slot.install(text(round % 2 == 0 ? "a long value that lives on the heap" : "b"));
    }
    // Destroying a jthread joins it, so the count is final when it is checked.
    readers.clear();
    EXPECT_EQ(wrong, 0);
}

TEST(ProcessSlot, ReadersThatFindItEmptyTogetherShareOneDefault) {
    defaultsMade = 0;
    ProcessSlot<Text> slot{&makeDefaultText};
    constexpr int kReaders = 8;
    std::latch start(kReaders);
    // Full size from the start: each thread writes its own element and the vector never moves.
    std::vector<Text> seen(kReaders);
    {
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < kReaders; ++reader) {
            readers.emplace_back([&, reader] {
                start.arrive_and_wait();
                seen[static_cast<std::size_t>(reader)] = slot.current();
            });
        }
    }
    EXPECT_EQ(defaultsMade, 1);
    for (const auto& value : seen) EXPECT_EQ(value, seen.front());
}

}  // namespace
}  // namespace platform
