// A measurement switch of the live commands: with ORVEX_TIMING_LOG=FILE set,
// every picture line drawn is written to FILE as "line,stored_ms,drawn_ms":
// the host time at which the line's last sample was in the sample ring and
// the time at which its last pixel was on the page (the window shows the page
// at its next refresh, at most 1/60 s later). The times are those of the
// busy-wait passes that saw them, a millisecond apart at most.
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
  void OnIdle();

  pc::Machine& machine_;
  std::FILE* file_ = nullptr;
  int hook_ = 0;
  std::uint32_t stored_lines_ = 0;  // lines whose last sample has been stored
  std::uint32_t drawn_lines_ = 0;
  std::uint32_t last_samples_read_ = 0;
  std::unique_ptr<pc::MachineTime[]> stored_at_;
};

}  // namespace orvex
