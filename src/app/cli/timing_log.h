// A measurement switch of the live commands: with ORVEX_TIMING_LOG=FILE set,
// every picture line drawn is written to FILE as "line,stored_ms,drawn_ms"
// (host milliseconds since the station started): when the line's last
// sample was in the sample ring, which is the time stamp of the signal edge
// that completed it (its place in the audio, or on the sound card's clock),
// and when its last pixel was on the page, as the busy-wait pass after it
// saw it (with a live source, machine time runs behind the host's, and that
// lag is in). The window shows the page at its next refresh, at most 1/60 s
// later. Each line is flushed as it is written, so that a script can watch
// the reception.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/pc/machine.h"

namespace orvex {

class TimingLog {
 public:
  // Nothing is logged when the variable is not set or the file cannot be made.
  explicit TimingLog(pc::Machine& machine);
  ~TimingLog();
  TimingLog(const TimingLog&) = delete;
  TimingLog& operator=(const TimingLog&) = delete;

 private:
  void OnEvent();
  void OnIdle();
  void StartAgainIfNewReception();

  pc::Machine& machine_;
  std::FILE* file_ = nullptr;
  int hook_ = 0;
  std::uint32_t stored_lines_ = 0;  // lines whose last sample has been stored
  std::uint32_t drawn_lines_ = 0;
  std::uint32_t last_samples_read_ = 0;
  std::unique_ptr<pc::MachineTime[]> stored_at_;
};

}  // namespace orvex
