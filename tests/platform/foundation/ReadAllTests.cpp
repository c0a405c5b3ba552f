/*
 * Runs readAll against pipes, regular files, a device and descriptors that cannot be read,
 * checking the bytes it returns or the POSIX error it throws. The Pipe fixture holds both ends of
 * a pipe, so a test decides when data comes and when it ends. Where the reader has to block while
 * the test writes, BackgroundRead runs it on a second thread and hands over bytes or error after
 * the join. RegularFile supplies files of a chosen content, which the parameterized cases measure
 * against a limit.
 */
#include "platform/foundation/ReadAll.h"
#include "platform/foundation/UniqueDescriptor.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

namespace platform {
namespace {

using corvane::test::TemporaryFolder;
using corvane::test::thrownCode;

std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// One write has to take the whole text, which holds for the short texts used here. A failed ASSERT
// returns from this function only, so the calling test goes on.
void writeAll(int descriptor, const std::string& text) {
    ASSERT_EQ(::write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// readAll on a thread of its own, for a reader that has to wait for what the test writes.
class BackgroundRead {
public:
    BackgroundRead(int descriptor, std::size_t limit)
        : thread_([this, descriptor, limit] {
              // The kernel's thread id, which names the thread's folder under /proc/self/task; the
              // pthread handle does not give it.
              threadId_ = static_cast<pid_t>(::syscall(SYS_gettid));
              try {
                  bytes_ = readAll(descriptor, limit);
              } catch (const Error& error) {
                  // Kept for result(), since an exception that leaves a thread's function ends the
                  // process.
                  error_ = error.code();
              }
          }) {}
    ~BackgroundRead() {
        // After result() the thread is already joined, and a second join would throw.
        if (thread_.joinable()) thread_.join();
    }
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    pthread_t handle() { return thread_.native_handle(); }
    // Waits until the new thread has published its id; 0 is no thread's id and stands for "not
    // yet".
    pid_t threadId() const {
        while (threadId_ == 0) std::this_thread::yield();
        return threadId_;
    }
    // What was read, once the read is over; a test failure when it failed.
    std::string result() {
        // The join comes first because bytes_ and error_ are plain members written by the thread.
        // It also means that this can be called only once.
        thread_.join();
        EXPECT_EQ(error_, 0) << std::strerror(static_cast<int>(error_));
        return asString(bytes_);
    }

private:
    std::atomic<pid_t> threadId_{0};
    std::vector<std::uint8_t> bytes_;
    std::int64_t error_ = 0;
    // Has to stay the last member: members are initialised in the order of declaration, and the
    // thread writes to the others as soon as it starts.
    std::thread thread_;
};

// A pipe whose ends the test holds; closing the write end is the reader's end of data.
class Pipe : public ::testing::Test {
protected:
    Pipe() {
        int ends[2];
        // A constructor cannot use ASSERT, so a failure is thrown and googletest reports it.
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        reader_ = UniqueDescriptor(ends[0]);
        writer_ = UniqueDescriptor(ends[1]);
    }

    // Asks how many bytes wait in the pipe without taking any.
    std::size_t unread() const {
        int count = 0;
        ::ioctl(reader_.get(), FIONREAD, &count);
        return static_cast<std::size_t>(count);
    }

    UniqueDescriptor reader_;
    UniqueDescriptor writer_;
};

TEST_F(Pipe, PiecesThatComeOneByOneAreReadToTheEndOfData) {
    BackgroundRead read(reader_.get(), 1000);
    // Each piece waits until the reader has taken the one before: every read is a short one.
    const std::vector<std::string> pieces{"a", "second piece", std::string(300, 'x'), "last"};
    for (const auto& piece : pieces) {
        writeAll(writer_.get(), piece);
        while (unread() > 0) std::this_thread::yield();
    }
    // Closes the only write end; without it the reader would go on waiting and result() would
    // never return.
    writer_.reset();
    EXPECT_EQ(read.result(), "asecond piece" + std::string(300, 'x') + "last");
}

TEST_F(Pipe, AnEndOfDataRightAwayIsNoBytes) {
    writer_.reset();
    EXPECT_TRUE(readAll(reader_.get(), 10).empty());
}

TEST_F(Pipe, TooMuchFailsAfterTakingOneBytePastTheLimit) {
    // Ten bytes against a limit of 4: the fifth byte proves that there is too much, so five are
    // taken and five remain.
    writeAll(writer_.get(), "0123456789");
    EXPECT_EQ(thrownCode(NSPOSIXErrorDomain, [&] { readAll(reader_.get(), 4); }), EFBIG);
    EXPECT_EQ(unread(), 5U) << "the rest stays in the pipe";
}

TEST_F(Pipe, AnEndlessSourceCostsNoMoreThanTheLimit) {
    // This device never reports an end of data, so the call can return only because the limit
    // stops it.
    const UniqueDescriptor zeros(::open("/dev/zero", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(zeros.isOpen());
    EXPECT_EQ(thrownCode(NSPOSIXErrorDomain, [&] { readAll(zeros.get(), 200'000); }), EFBIG);
}

// What a thread is blocked in, from the kernel's own account: the system call's number and
// its arguments, or "running".
std::string systemCallOf(pid_t thread) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string line;
    std::getline(file, line);
    return line;
}

// Raised on the reader's thread inside the handler and polled by the test's thread, hence atomic.
std::atomic<int> interruptions{0};
void countInterruption(int) { interruptions.fetch_add(1); }

// A signal handler installed without SA_RESTART, so that a read it interrupts fails with
// EINTR, for the lifetime of the object.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = countInterruption;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGUSR1, &action, &previous_);
    }
    ~InterruptingSignal() { ::sigaction(SIGUSR1, &previous_, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction previous_ {};
};

TEST_F(Pipe, AReadASignalInterruptsIsTriedAgain) {
    // Needed before the signal is sent, as the default action of SIGUSR1 ends the process.
    const InterruptingSignal signal;
    interruptions = 0;
    BackgroundRead read(reader_.get(), 100);
    // The reader waits in read(2) on the empty pipe before the signal comes.
    std::ostringstream blockedInRead;
    // The kernel's line has the call number in decimal and the arguments in hexadecimal, so
    // descriptor 10 is looked for as " 0xa ". The closing blank keeps it from matching a longer
    // number such as 0xa1.
    blockedInRead << SYS_read << " 0x" << std::hex << reader_.get() << ' ';
    while (!systemCallOf(read.threadId()).starts_with(blockedInRead.str())) std::this_thread::yield();
    // Aimed at the reader's thread; a signal to the process as a whole could be handled by another
    // thread and leave the read undisturbed.
    EXPECT_EQ(::pthread_kill(read.handle(), SIGUSR1), 0);
    while (interruptions == 0) std::this_thread::yield();
    // Written only after the handler has run, so the read cannot have been satisfied before it was
    // interrupted.
    writeAll(writer_.get(), "after the signal");
    writer_.reset();
    EXPECT_EQ(read.result(), "after the signal");
}

class RegularFile : public ::testing::Test {
protected:
    UniqueDescriptor fileHolding(const std::string& content) {
        const auto path = folder_ / "file";
        corvane::test::writeFile(path, content);
        return UniqueDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    }

    TemporaryFolder folder_;
};

// fits is true just when size is at most limit. With pieces of 65'536 bytes, 65'537 spills one
// byte into a second piece, and 200'000 is three whole pieces and 3'392 bytes. The largest
// std::size_t as a limit covers overflow: adding one to it would wrap to zero.
struct LimitCase {
    const char* name;
    std::size_t size;
    std::size_t limit;
    bool fits;
};

class FileAgainstLimit : public RegularFile, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FileAgainstLimit, IsReadWholeUpToAndIncludingTheLimit) {
    const std::string content(GetParam().size, 'c');
    const auto file = fileHolding(content);
    if (GetParam().fits) {
        EXPECT_EQ(asString(readAll(file.get(), GetParam().limit)), content);
    } else {
        EXPECT_EQ(thrownCode(NSPOSIXErrorDomain, [&] { readAll(file.get(), GetParam().limit); }), EFBIG);
    }
}

// Sizes around the reads' 64 KiB pieces as well as small ones.
INSTANTIATE_TEST_SUITE_P(Sizes, FileAgainstLimit,
                         ::testing::Values(LimitCase{"Empty", 0, 0, true}, LimitCase{"OneOverNothing", 1, 0, false},
                                           LimitCase{"Exactly", 10, 10, true}, LimitCase{"OneOver", 11, 10, false},
                                           LimitCase{"ManyPiecesExactly", 200'000, 200'000, true},
                                           LimitCase{"ManyPiecesOneOver", 200'001, 200'000, false},
                                           LimitCase{"PieceSizeExactly", 65'536, 65'536, true},
                                           LimitCase{"PieceSizeOneOver", 65'537, 65'536, false},
                                           LimitCase{"NoLimit", 70'000, std::size_t(-1), true}),
                         corvane::test::CaseName());

TEST_F(RegularFile, ReadsOnFromWhereTheDescriptorStands) {
    const auto file = fileHolding("skipped, then read");
    // "skipped, " is nine bytes long, so the descriptor stands at the "t" of "then".
    ASSERT_EQ(::lseek(file.get(), 9, SEEK_SET), 9);
    EXPECT_EQ(asString(readAll(file.get(), 100)), "then read");
}

TEST_F(RegularFile, AFailedReadIsThrownAsItsError) {
    // A folder can be opened for reading, but read(2) on it fails, so the error comes from the
    // read and not from the open.
    const UniqueDescriptor folder(::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    EXPECT_EQ(thrownCode(NSPOSIXErrorDomain, [&] { readAll(folder.get(), 100); }), EISDIR);
    const UniqueDescriptor writeOnly(::open((folder_ / "written").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    EXPECT_EQ(thrownCode(NSPOSIXErrorDomain, [&] { readAll(writeOnly.get(), 100); }), EBADF);
}

}  // namespace
}  // namespace platform
