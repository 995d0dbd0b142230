// What looks at a reception while it runs, beside the decoder: told where
// the capture stands every tenth of a second of the machine's clock, from
// the start of the wait for the start tone to the end of the picture. It
// may end the picture there (a signal gone for longer than a fade lasts, a
// stop tone the receiver does not listen for); the picture received is
// kept, as when the input ends.
#pragma once

#include <cstdint>

#include "decode/decode_monitor.h"
#include "platform/pc/machine_time.h"

namespace orvex {

struct ReceptionProgress {
  DecodeStage stage = DecodeStage::kStarting;  // the furthest reached
  std::uint16_t lines = 0;                     // the picture's rows so far
  pc::MachineTime now = 0;                     // the machine's clock
};

// What the watch makes of the reception at a tick.
enum class WatchVerdict : std::uint8_t {
  kGoOn,
  kSignalLost,  // gone for longer than a fade lasts: end the picture
  kStopTone,    // a stop tone the receiver itself does not listen for: end it
};

class ReceptionWatch {
 public:
  virtual ~ReceptionWatch() = default;
  // A reception begins (the receiver settled, the capture about to start).
  virtual void Begin(pc::MachineTime now) = 0;
  // Anything but kGoOn ends the picture now (or, before one, the wait).
  virtual WatchVerdict Progress(const ReceptionProgress& progress) = 0;
  // The capture has ended.
  virtual void End(pc::MachineTime now) = 0;
};

}  // namespace orvex
