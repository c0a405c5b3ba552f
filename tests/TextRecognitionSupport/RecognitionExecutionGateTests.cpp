/*
 * Tests a gate that lets one holder at a time through, queues the others in order of arrival and
 * lets a waiter give up through its stop token. Since acquire blocks, waiting callers run on
 * threads of their own, wrapped in Acquirer, and the test thread releases tokens and watches owner
 * and waiterCount. A token must be read from its Acquirer before it can be released, and the gate
 * stays taken until that happens. The last tests cover heavy contention, the shared gate and the
 * ban on waiting on the main thread.
 */
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/ManualExecutor.h"
#include "tests/support/PollUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Token = RecognitionExecutionGate::Token;

// A worker thread that asks for the gate as soon as it is made; its stop token is the
// thread's own.
class Acquirer {
public:
    explicit Acquirer(RecognitionExecutionGate& gate)
        : thread_([this, &gate](std::stop_token stop) { run(gate, std::move(stop)); }) {}

    // The granted token; throws what acquire threw. A waiter that is not served in time
    // fails the test rather than hanging it.
    Token token() const {
        // A timeout throws a different type from CancellationError, so a test that expects a
        // cancellation cannot pass just because nothing happened.
        if (result_.wait_for(10s) != std::future_status::ready) throw std::runtime_error("never granted");
        return result_.get();
    }
    void cancel() { thread_.request_stop(); }
    std::stop_token stopToken() const { return thread_.get_stop_token(); }

private:
    void run(RecognitionExecutionGate& gate, std::stop_token stop) {
        try {
            // Success and failure both complete the promise, so token() hears of a cancelled
            // acquire at once and does not run into its timeout.
            promise_.set_value(gate.acquire(std::move(stop)));
        } catch (...) {
            promise_.set_exception(std::current_exception());
        }
    }

    std::promise<Token> promise_;
    // A future can be taken from a promise once and read once; sharing it lets token() be const
    // and be called again.
    std::shared_future<Token> result_ = promise_.get_future().share();
    // Declared last on purpose: the thread starts using promise_ as soon as it is built, and on
    // destruction it is stopped and joined before the promise goes away.
    std::jthread thread_;
};

void waitForWaiters(const RecognitionExecutionGate& gate, std::size_t count) {
    ASSERT_TRUE(test::pollUntil([&] { return gate.waiterCount() == count; }, 10s)) << "waiters: " << gate.waiterCount();
}

class RecognitionExecutionGateTest : public ::testing::Test {
protected:
    RecognitionExecutionGate gate;

    // Returns only once the new thread is counted as waiting, so successive calls fix the arrival
    // order. The gate must already be held: on a free one the thread would get its token at once
    // and the count would not rise.
    std::unique_ptr<Acquirer> queue() {
        const std::size_t before = gate.waiterCount();
        auto acquirer = std::make_unique<Acquirer>(gate);
        waitForWaiters(gate, before + 1);
        return acquirer;
    }
};

TEST_F(RecognitionExecutionGateTest, HandsTheGateOverInArrivalOrder) {
    // An empty stop token can never be stopped, and the gate is free, so this returns without
    // waiting.
    const Token first = gate.acquire({});
    EXPECT_EQ(gate.owner(), first);

    std::vector<std::unique_ptr<Acquirer>> waiters;
    for (int i = 0; i < 8; ++i) waiters.push_back(queue());

    Token holder = first;
    for (auto& waiter : waiters) {
        gate.release(holder);
        // The next waiter owns the gate the moment it is released: it is never free between.
        const auto owner = gate.owner();
        ASSERT_TRUE(owner.has_value());
        holder = waiter->token();
        EXPECT_EQ(*owner, holder);
    }
    EXPECT_EQ(gate.waiterCount(), 0U);
    gate.release(holder);
    EXPECT_FALSE(gate.owner().has_value());
}

TEST_F(RecognitionExecutionGateTest, EveryAcquireMakesAFreshToken) {
    const Token first = gate.acquire({});
    gate.release(first);
    const Token second = gate.acquire({});
    EXPECT_NE(first, second);
    EXPECT_EQ(second.size(), 36U);
}

// Tries both states: on a free gate the cancelled caller must not become the owner, and on a held
// one it must not join the queue, where the count stays at the one real waiter.
TEST_F(RecognitionExecutionGateTest, AnAcquirerAlreadyCancelledThrowsAndQueuesNothing) {
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(gate.acquire(stopped.get_token()), platform::CancellationError);
    EXPECT_FALSE(gate.owner().has_value());

    const Token holder = gate.acquire({});
    auto waiting = queue();
    EXPECT_THROW(gate.acquire(stopped.get_token()), platform::CancellationError);
    EXPECT_EQ(gate.owner(), holder);
    EXPECT_EQ(gate.waiterCount(), 1U);
    gate.release(holder);
    gate.release(waiting->token());
}

TEST_F(RecognitionExecutionGateTest, AWaiterCancelledWhileWaitingLeavesAndOthersKeepTheirOrder) {
    const Token holder = gate.acquire({});
    auto b = queue();
    auto c = queue();
    auto d = queue();

    c->cancel();
    // Waiting for the exception first makes the count below dependable, as c has left the queue by
    // the time its acquire throws.
    EXPECT_THROW(c->token(), platform::CancellationError);
    EXPECT_EQ(gate.waiterCount(), 2U);
    EXPECT_EQ(gate.owner(), holder);

    gate.release(holder);
    const Token bToken = b->token();
    gate.release(bToken);
    const Token dToken = d->token();
    EXPECT_EQ(gate.owner(), dToken);
    gate.release(dToken);
    EXPECT_FALSE(gate.owner().has_value());
}

// The token ends a wait, not a possession: once acquire has returned, stopping the thread must
// neither free the gate nor disturb the queue.
TEST_F(RecognitionExecutionGateTest, CancellingTheHolderChangesNothingAtTheGate) {
    auto holder = std::make_unique<Acquirer>(gate);
    const Token token = holder->token();
    auto waiting = queue();

    holder->cancel();
    EXPECT_EQ(gate.owner(), token);
    EXPECT_EQ(gate.waiterCount(), 1U);

    gate.release(token);
    gate.release(waiting->token());
}

TEST_F(RecognitionExecutionGateTest, AWaiterCancelledAsItIsGrantedPassesTheGateOnAndThrows) {
    const Token holder = gate.acquire({});
    auto b = queue();
    auto c = queue();

    // The release runs inside the stop request itself, so the grant and the cancellation
    // reach b together; which of them b sees first, it must end up not holding the gate.
    std::stop_callback releaseOnStop(b->stopToken(), [&] { gate.release(holder); });
    // Stop callbacks run on the thread that requests the stop, before the request returns, so the
    // holder's token has been released when this line is done.
    b->cancel();

    EXPECT_THROW(b->token(), platform::CancellationError);
    // The gate must reach c even if it was handed to b first; were b to leave without passing it
    // on, this would time out.
    const Token cToken = c->token();
    EXPECT_EQ(gate.owner(), cToken);
    EXPECT_EQ(gate.waiterCount(), 0U);
    gate.release(cToken);
    EXPECT_FALSE(gate.owner().has_value());
}

TEST_F(RecognitionExecutionGateTest, ReleasesWithAStaleOrForeignTokenAreIgnored) {
    const Token first = gate.acquire({});
    auto b = queue();
    auto c = queue();

    gate.release(first);
    const Token bToken = b->token();
    // A token already released, one that was never issued and an empty one; none of them may free
    // b's gate or wake c.
    for (const Token& ignored : {first, Token("not-a-token"), Token()}) {
        gate.release(ignored);
        EXPECT_EQ(gate.owner(), bToken);
        EXPECT_EQ(gate.waiterCount(), 1U);
    }
    gate.release(bToken);
    gate.release(c->token());
    gate.release(bToken);
    EXPECT_FALSE(gate.owner().has_value());
}

TEST_F(RecognitionExecutionGateTest, AGuardReleasesItsTokenExactlyOnce) {
    auto waiting = std::unique_ptr<Acquirer>();
    Token next;
    {
        RecognitionExecutionGate::Guard guard(gate, gate.acquire({}));
        waiting = queue();
        // Moving hands over the duty to release. Afterwards guard, the emptied one, and moved,
        // already released, both reach the end of the block while another thread's token owns the
        // gate.
        RecognitionExecutionGate::Guard moved(std::move(guard));
        moved.release();
        next = waiting->token();
        EXPECT_EQ(gate.owner(), next);
        moved.release();
    }  // neither guard may release the new holder's gate
    EXPECT_EQ(gate.owner(), next);
    gate.release(next);

    { const RecognitionExecutionGate::Guard guard(gate, gate.acquire({})); }
    EXPECT_FALSE(gate.owner().has_value());
}

TEST_F(RecognitionExecutionGateTest, NeverHasTwoOwnersUnderContentionAndCancellation) {
    constexpr int threads = 8;
    constexpr int rounds = 150;
    std::atomic<int> inside = 0;
    std::atomic<int> overlaps = 0;
    std::atomic<int> granted = 0;
    std::atomic<int> cancelled = 0;

    auto worker = [&](int seed) {
        // Fixed seeds from 1 to 8 repeat the same choices in each run, though not the same
        // interleaving of threads.
        std::minstd_rand random(static_cast<unsigned>(seed));
        for (int round = 0; round < rounds; ++round) {
            std::stop_source source;
            // Declared after source, so it is joined before the source it refers to is destroyed
            // at the end of the round.
            std::jthread canceller;
            // About one round in three is cancelled, after 0 to 199 yields, so that the stop can
            // fall before, during or after the wait.
            if (random() % 3 == 0) {
                canceller = std::jthread([&source, spins = random() % 200] {
                    for (unsigned i = 0; i < spins; ++i) std::this_thread::yield();
                    source.request_stop();
                });
            }
            try {
                const RecognitionExecutionGate::Guard guard(gate, gate.acquire(source.get_token()));
                // fetch_add returns the earlier value, so anything but 0 means that another thread
                // is between the two counters at this moment.
                if (inside.fetch_add(1) != 0) ++overlaps;
                std::this_thread::yield();
                inside.fetch_sub(1);
                ++granted;
            } catch (const platform::CancellationError&) {
                ++cancelled;
            }
        }
    };
    std::vector<std::jthread> workers;
    for (int i = 0; i < threads; ++i) workers.emplace_back(worker, i + 1);
    // Destroying the threads joins them, so the counters and the gate are final when read below.
    workers.clear();

    EXPECT_EQ(overlaps.load(), 0);
    // Each round ends in exactly one of the two counters: 8 threads times 150 rounds make 1200.
    EXPECT_EQ(granted + cancelled, threads * rounds);
    EXPECT_GT(granted.load(), 0);
    EXPECT_FALSE(gate.owner().has_value());
    EXPECT_EQ(gate.waiterCount(), 0U);
}

TEST(RecognitionExecutionGateSharedTest, IsOneGateForTheProcess) {
    EXPECT_EQ(&RecognitionExecutionGate::shared(), &RecognitionExecutionGate::shared());
}

TEST(RecognitionExecutionGateDeathTest, WaitingOnTheMainThreadStopsTheProcess) {
    // This style runs the test program afresh for the dying part, which avoids forking a process
    // that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The gate here is free, so the process must stop even though no wait would be needed. What
    // differs from the other tests, which acquire on this thread too, is the installed main
    // executor.
    EXPECT_DEATH(
        {
            platform::ManualClock clock;
            const platform::ScopedMainExecutor installed(std::make_shared<platform::ManualExecutor>(clock));
            RecognitionExecutionGate gate;
            (void)gate.acquire({});
        },
        "");
}

}  // namespace
}  // namespace corvane
