// The one stop of a run: asked for by a signal (stop_signals.h), by the
// terminal (Ctrl+C at the text screens, a hang-up), by a closed output, or
// by the program itself. It is a flag and a descriptor at once: the flag for
// the loops that look at it, the descriptor (an eventfd that becomes
// readable and stays so) for every wait of the program, which polls it
// beside what it waits for. A stop that comes between a loop's last look at
// the flag and its next wait is therefore never missed: the wait sees the
// descriptor ready and ends at once (stop_wait.h).
//
// The station owns one; a program with several stations in turn (the tests)
// gives each its own.
#pragma once

#include <atomic>

namespace orvex::stop {

class StopToken {
 public:
  StopToken();
  ~StopToken();
  StopToken(const StopToken&) = delete;
  StopToken& operator=(const StopToken&) = delete;

  // Asks for the stop; `signal_number` is the signal that asked, 0 for
  // none. Safe in a signal handler and from any thread; later requests keep
  // the first one's signal.
  void Request(int signal_number = 0) noexcept;
  bool stopped() const noexcept { return stopped_.load(std::memory_order_acquire); }
  int signal_number() const noexcept { return signal_.load(std::memory_order_relaxed); }

  // Readable once the stop was asked for; -1 when the system had no
  // descriptor to give (the flag alone then serves, and waits time out as
  // they would).
  int fd() const { return fd_; }

  // Forgets the stop, so that the same run can go on (a test, or a
  // station that received a stop it has dealt with).
  void Clear();

 private:
  int fd_ = -1;
  std::atomic<bool> stopped_{false};
  std::atomic<int> signal_{0};
};

}  // namespace orvex::stop
