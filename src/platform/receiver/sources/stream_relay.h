// libsndfile reads a pipe or a FIFO itself, with reads that wait for as long
// as the writer stays open and silent, and it reads again when a signal
// interrupts one. A relay stands between the two: its thread reads the
// input, waiting on the run's stop beside it, and passes what it reads into
// a socket whose other end libsndfile reads. At the input's end, at the stop
// or when the relay ends, the thread closes its end of the socket, and a
// read of libsndfile's that waits returns the end at once.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/status/status.h"
#include "platform/stop/stop_token.h"

namespace orvex::receiver {

class StreamRelay {
 public:
  // Takes `input_fd` (closed by the relay). Null with `error` set when no
  // socket could be made.
  static std::unique_ptr<StreamRelay> Start(int input_fd, const stop::StopToken* stop,
                                            Status& error);
  // Ends the thread; the reading end should be closed first.
  ~StreamRelay();
  StreamRelay(const StreamRelay&) = delete;
  StreamRelay& operator=(const StreamRelay&) = delete;

  // The end to read (once; the reader closes it).
  int TakeReadingEnd();
  // The errno of a failed read of the input; 0 while none failed.
  int input_error() const { return input_error_.load(); }

 private:
  StreamRelay(int input_fd, int reading_end, int writing_end, const stop::StopToken* stop);
  void Run();
  bool Ending() const;
  // Writes all of `bytes`, unless the stop, the relay's end or a closed
  // reading end come first; false then.
  bool Pass(const char* bytes, std::size_t size);

  int input_;
  int reading_end_;
  int writing_end_;
  const stop::StopToken* stop_;
  stop::StopToken quit_;  // the relay's own end
  std::atomic<int> input_error_{0};
  std::thread thread_;
};

}  // namespace orvex::receiver
