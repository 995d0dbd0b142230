#include "capture/tone_detector.h"

#include <cmath>

#include "capture/capture_state.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"

namespace orvex {

namespace {
constexpr double kSecondsPerMinute = 60;
constexpr double kStepsPerPeriod = 512;  // 256 per half period
constexpr double kLongestStep = 65535;
constexpr std::uint16_t kPhaseWrap = 0xFF00;  // any bit of the high byte
constexpr std::uint16_t kPhaseMask = 0x00FF;
}  // namespace

void InitToneDetector(std::uint16_t tone_hz) {
  ToneDetector& d = TheToneDetector;
  const std::uint8_t lines_per_minute = TheReceiverConfig.lines_per_minute;
  double step = 0;
  if (lines_per_minute != 0) {
    const double seconds_per_sample = (kSecondsPerMinute / lines_per_minute) / PixelsPerLine;
    step = std::min(std::round(tone_hz * kStepsPerPeriod * seconds_per_sample), kLongestStep);
  }
  d.step = static_cast<std::uint16_t>(step);
  d.phase = 0;
  d.sign = 1;
  d.ToneSum = 0;
}

void ToneStep(std::uint16_t frequency) {
  ToneDetector& d = TheToneDetector;
  d.phase = static_cast<std::uint16_t>(d.phase + d.step);
  if (d.phase & kPhaseWrap) {
    d.phase &= kPhaseMask;
    d.sign = static_cast<std::int16_t>(-d.sign);
  }
  // The sum is a 16-bit word; when nothing resets it during a long capture
  // it wraps, as it did in the original word arithmetic.
  d.ToneSum = static_cast<std::int16_t>(frequency > d.previous_frequency ? d.ToneSum + d.sign
                                                                         : d.ToneSum - d.sign);
  d.previous_frequency = frequency;
}

}  // namespace orvex
