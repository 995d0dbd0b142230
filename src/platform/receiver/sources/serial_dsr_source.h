// A real serial port's DSR line, for the original receiver interface box: a
// thread waits for modem-line changes (TIOCMIWAIT), reads the lines
// (TIOCMGET) and time-stamps each DSR change with the host's monotonic clock
// the moment the wait returns.
//
// The box takes its power from RTS, so RTS is raised (and DTR dropped) while
// the port is open. To end the wait the thread is sent a signal (its handler
// does nothing; the interrupted wait returns EINTR).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/receiver/sources/live_edge_queue.h"
#include "platform/receiver/sources/signal_source.h"
#include "platform/status/status.h"

namespace orvex::receiver {

class SerialDsrSource : public SignalSource {
 public:
  // On failure (no such device, not a serial port) returns null and sets
  // `error`.
  static std::unique_ptr<SerialDsrSource> Open(const std::string& path, Status& error);
  ~SerialDsrSource() override;

  pc::MachineTime NextEventTime() const override;
  void RunEvent() override;
  bool Ended() const override { return failed_ && !queue_.Front(); }
  // The watching thread's wake-up after a change of the line.
  pc::MachineTime Latency() const override { return kWakeUpLatency; }

 protected:
  void Start(pc::MachineTime start) override;
  void Stop() override;

 private:
  SerialDsrSource(std::string description, int fd, std::string path);
  void Watch();

  static constexpr pc::MachineTime kWakeUpLatency = 2 * pc::kNanosPerMilli;

  int fd_;
  std::string path_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> failed_{false};
  LiveEdgeQueue queue_;
};

}  // namespace orvex::receiver
