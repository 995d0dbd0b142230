/*
 * Holds a capture back until the start tone and then a phasing line are heard, or a key or a lost
 * signal cuts the wait short. Both waits draw their samples through ReadFrequency, which also
 * steps the one shared tone detector. The result is the last key, with Esc standing in for a
 * stopped reception.
 */
#include "capture/start_wait.h"

#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/phasing_detector.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "capture/tone_detector.h"
#include "capture/tone_wait.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {

namespace {

constexpr char kStartMenu[] = "Waiting for the start signal : ~Esc~ to Abort, ~CR~ to Skip.";
constexpr char kPhasingMenu[] = "Waiting for the phasing signal : ~Esc~ to Abort, ~CR~ to Skip.";
constexpr char kSkippingMenu[] = "Skipping phasing lines.";

// Listens for a phasing line for sixty lines; on recognition skips twenty
// more lines and one sample. Returns the last key read (0 when none).
std::uint8_t WaitForPhasing() {
  TheCaptureStage = CaptureStage::kPhasing;
  DrawKeyMenu(0, 0, kPhasingMenu);
  std::uint8_t key = 0;
  // Counts samples, not lines: 640 * 60 = 38400. The 16-bit counter has room for at most 102
  // lines.
  std::uint16_t counter = PixelsPerLine * kPhasingWaitLines;
  bool recognised = false;
  do {
    if (KeyPressed()) {
      key = ReadKeyCode();
      if (key == kKeyEnter || key == kKeyEsc) return key;
    }
    --counter;
    recognised = PhasingStep(ReadFrequency());
    if (ReceptionStopped()) return kKeyEsc;
  } while (!recognised && counter > 0);

  if (recognised) {
    DrawKeyMenu(0, 0, kSkippingMenu);
    // Reads 12801 samples and drops them. If the signal stops here the reads return 0 at once, and
    // WaitForStart then reports Esc.
    for (int i = 0; i < PixelsPerLine * kPhasingSkipLines + 1; ++i)
      ReadFrequency();
  }
  return key;
}

}  // namespace

std::uint8_t WaitForStart() {
  const ReceiverParams& params = TheReceiverParams;
  std::uint8_t key = 0;
  if (params.StartToneEnabled) {
    TheCaptureStage = CaptureStage::kStartTone;
    SetSplitLine(SplitLine);
    DrawKeyMenu(0, 0, kStartMenu);
    InitToneDetector(params.StartToneHz);
    key = WaitForTone({kKeyEnter, kKeyEsc});
    // Phasing is awaited only when no key ended the tone wait, so Enter there skips both.
    if (key == 0 && params.PhasingEnabled) key = WaitForPhasing();
    SetSplitLine(kSplitOff);
  }
  // Set up last because it overwrites the detector state the start tone wait was using.
  if (params.StopToneEnabled) InitToneDetector(params.StopToneHz);
  // Nothing can be captured from a source that has gone quiet.
  if (ReceptionStopped()) key = kKeyEsc;
  return key;
}

}  // namespace orvex
