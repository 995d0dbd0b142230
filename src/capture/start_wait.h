// The waiting sequence run before every capture: the start tone, then the
// phasing signal, then skipping the rest of the phasing lines, so that the
// capture begins unattended at the right moment and its lines begin where
// the transmitter's lines begin.
#pragma once

#include <cstdint>

namespace orvex {

// Lines the phasing wait listens before the capture starts unaligned.
inline constexpr std::uint16_t kPhasingWaitLines = 60;
// Lines skipped after a phasing line is recognised (the transmitter sends
// more of them), plus one sample.
inline constexpr std::uint16_t kPhasingSkipLines = 20;

// Runs between StartReceiver and the first picture line. Returns 27 when the
// operator aborted (Esc) or the reception stopped for want of a signal; any
// other value (0, 13, or another key read during the phasing wait) means go
// on with the capture.
std::uint8_t WaitForStart();

}  // namespace orvex
