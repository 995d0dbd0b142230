// The waits beside the stop: a read of a named FIFO whose writer stays open
// and silent ends at once when the stop comes, however it comes (asked for
// by another thread, a signal to the reading thread inside its wait, a
// signal to another thread); what was written before the stop is read
// first; a sleep after the stop does not sleep.
#include "platform/stop/stop_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/stop/stop_signals.h"
#include "support/scoped_env.h"

namespace orvex::test {
namespace {

// A FIFO with its reader (non-blocking, as the readers of the program open
// one) and a writer that stays open.
class QuietFifo {
 public:
  QuietFifo() {
    const std::string path = dir_ / "fifo";
    if (mkfifo(path.c_str(), 0600) != 0) return;
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~QuietFifo() {
    if (reader_ >= 0) close(reader_);
    if (writer_ >= 0) close(writer_);
  }
  bool ok() const { return reader_ >= 0 && writer_ >= 0; }
  int reader() const { return reader_; }
  void Write(const char* text) const {
    ASSERT_EQ(write(writer_, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
  }

 private:
  test_env::TempDir dir_;
  int reader_ = -1;
  int writer_ = -1;
};

enum class StopBy { kAnotherThread, kSignalToTheReader, kSignalToAnotherThread };

class StopDuringARead : public ::testing::TestWithParam<StopBy> {};

TEST_P(StopDuringARead, EndsTheReadOfAQuietFifo) {
  const QuietFifo fifo;
  ASSERT_TRUE(fifo.ok());
  stop::StopToken token;
  const stop::StopSignals signals(token, {SIGTERM});
  const pthread_t reader_thread = pthread_self();
  std::atomic<bool> reading = false;
  // The stop comes whenever the other thread gets to it: before the read's
  // wait or during it, which must make no difference.
  std::thread stopper([&] {
    while (!reading.load())
      std::this_thread::yield();
    switch (GetParam()) {
      case StopBy::kAnotherThread:
        token.Request();
        break;
      case StopBy::kSignalToTheReader:
        pthread_kill(reader_thread, SIGTERM);
        break;
      case StopBy::kSignalToAnotherThread:
        raise(SIGTERM);  // in this thread
        break;
    }
  });
  std::byte buffer[16];
  reading = true;
  const stop::ReadResult result = stop::ReadUnlessStopped(&token, fifo.reader(), buffer);
  stopper.join();
  EXPECT_EQ(result.kind, stop::ReadResult::Kind::kStopped);
  EXPECT_TRUE(token.stopped());
}

INSTANTIATE_TEST_SUITE_P(Ways, StopDuringARead,
                         ::testing::Values(StopBy::kAnotherThread, StopBy::kSignalToTheReader,
                                           StopBy::kSignalToAnotherThread));

TEST(StopWait, WhatWasWrittenBeforeTheStopIsReadFirst) {
  const QuietFifo fifo;
  ASSERT_TRUE(fifo.ok());
  stop::StopToken token;
  fifo.Write("abc");
  std::byte buffer[16];
  const stop::ReadResult first = stop::ReadUnlessStopped(&token, fifo.reader(), buffer);
  ASSERT_EQ(first.kind, stop::ReadResult::Kind::kData);
  EXPECT_EQ(first.bytes, 3u);
  token.Request();
  EXPECT_EQ(stop::ReadUnlessStopped(&token, fifo.reader(), buffer).kind,
            stop::ReadResult::Kind::kStopped);
  token.Clear();
  EXPECT_FALSE(token.stopped());
  EXPECT_EQ(stop::WaitReadable(&token, fifo.reader(), 0), stop::Ready::kTimedOut);
}

TEST(StopWait, TheEndOfTheInputIsTheEnd) {
  QuietFifo* fifo = new QuietFifo;
  ASSERT_TRUE(fifo->ok());
  const int reader = dup(fifo->reader());
  delete fifo;  // the writer goes
  stop::StopToken token;
  std::byte buffer[16];
  EXPECT_EQ(stop::ReadUnlessStopped(&token, reader, buffer).kind, stop::ReadResult::Kind::kEnd);
  close(reader);
}

TEST(StopWait, ASleepAfterTheStopDoesNotSleep) {
  stop::StopToken token;
  EXPECT_TRUE(stop::SleepUnlessStopped(&token, 0));
  token.Request(SIGQUIT);
  constexpr std::int64_t kAnHour = 3600LL * 1'000'000'000;
  EXPECT_FALSE(stop::SleepUnlessStopped(&token, kAnHour));
  EXPECT_EQ(token.signal_number(), SIGQUIT);
}

}  // namespace
}  // namespace orvex::test
