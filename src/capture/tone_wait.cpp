#include "capture/tone_wait.h"

#include <algorithm>
#include <cstdlib>

#include "capture/capture_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "capture/tone_detector.h"
#include "screen/key_read.h"

namespace orvex {

namespace {

// Between two lines the reference moves on by two steps more than the samples
// did; the next ToneStep wraps the phase.
void AdvanceBetweenLines() {
  TheToneDetector.phase =
      static_cast<std::uint16_t>(TheToneDetector.phase + 2 * TheToneDetector.step);
}

bool LineSumHeard() {
  return std::abs(static_cast<int>(TheToneDetector.ToneSum)) > kToneHeardSum;
}

bool InSet(std::uint8_t key, std::initializer_list<std::uint8_t> keys) {
  return key != 0 && std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::uint8_t WaitForTone(std::initializer_list<std::uint8_t> ending_keys) {
  std::uint8_t key = 0;
  for (;;) {
    TheToneDetector.ToneSum = 0;
    for (int i = 0; i < PixelsPerLine; ++i)
      ReadFrequency();
    AdvanceBetweenLines();
    if (KeyPressed()) key = UpperKey(ReadKeyCode());
    if (ReceptionStopped()) {
      // The key that gave up on the lost signal ends the wait as itself.
      TheToneDetector.ToneSum = 0;
      return InSet(key, ending_keys) ? key : kKeyEsc;
    }
    if (LineSumHeard() || InSet(key, ending_keys)) break;
  }
  TheToneDetector.ToneSum = 0;
  return InSet(key, ending_keys) ? key : 0;
}

bool ToneLineCheck() {
  const bool heard = LineSumHeard();
  TheToneDetector.ToneSum = 0;
  AdvanceBetweenLines();
  return heard;
}

}  // namespace orvex
