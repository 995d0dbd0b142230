// Edge timing and the sample stream: the serial-port interrupt times every
// signal edge with timer channel 0, a resampler inside the handler stores the
// running edge period at fixed tick intervals (PixelsPerLine samples per
// picture line), and the reader turns each period into a frequency in Hz.
// Also the taking over and giving back of the PC hardware for a reception and
// the correction of the DOS time of day afterwards.
#pragma once

#include <array>
#include <cstdint>

namespace orvex {

inline constexpr std::uint16_t PixelsPerLine = 640;

struct SampleRing {
  std::array<std::uint16_t, 1024> entries{};
  std::uint16_t write_position = 0;  // byte offset, 0..2046 in steps of 2
  std::uint16_t read_position = 0;
  std::uint16_t count = 0;
};

extern SampleRing TheSampleRing;
extern std::uint32_t SamplesRead;

void StartReceiver(double clock_frequency, double lines_per_minute, bool both_edges,
                   std::uint16_t phasing_colour, std::uint8_t port_number, std::uint16_t last_column,
                   std::uint16_t visible_bottom);
void StopReceiver();
std::uint16_t ReadFrequency();
bool RingEmpty();
bool CheckInterface(std::uint8_t port_number);
void CorrectDosClock();
// The serial-port interrupt handler (installed on the port's vector).
void EdgeInterrupt(void* context);

// When the signal stops (a pulled cable, the end of a recording) no sample
// comes and a wait in ReadFrequency would never end. The wait is bounded:
// after every `kSignalWaitSliceMs` of machine time without a sample it asks
// the hook installed here whether to give up. When the hook says so (the
// operator pressed Esc, the recording ended), ReadFrequency returns 0 at once
// from then on and ReceptionStopped() is true until the next StartReceiver;
// the capture loops look at it and leave through StopReceiver as usual.
inline constexpr std::uint32_t kSignalWaitSliceMs = 250;
enum class SignalWait { kKeepWaiting, kGiveUp };
using SignalLostHook = SignalWait (*)(void* context);
void SetSignalLostHook(SignalLostHook hook, void* context);
bool ReceptionStopped();

}  // namespace orvex
