// The capture run: starts the receiver, waits for the start tone and the
// phasing signal, then draws one picture line per PixelsPerLine samples
// straight into the screen image, scrolling the display to follow the newest
// row, until the page is full, the stop tone is heard or the operator ends
// it. Vertical scaling (screen aspect and compression) is done by an 8-bit
// fractional row accumulator (receiver_model.h): a received line either opens
// a new page row or is averaged into the current one.
#pragma once

#include <cstdint>

#include "capture/receiver_model.h"
#include "platform/pc/machine_time.h"

namespace orvex {

// The display's horizontal offset during a capture and where it applies.
struct CapturePan {
  std::uint16_t PanX = 0;         // 0 .. last_column + 1
  std::uint16_t view_row = 0;     // the origin row the display shows
  std::uint16_t last_column = 0;  // 639
};
enum class PanKey : std::uint8_t { kLeft, kRight };

// One arrow key: hides the key menu, then moves PanX eight single pixels
// (Left +1, Right -1) within 0 .. last_column + 1, the display following
// every step.
void PanByKey(PanKey key, CapturePan& pan);

// How far the capture under way, or the last one, has come: listening for
// the start tone, waiting for the phasing signal, receiving picture lines,
// and the received picture waiting in the pan menu for the operator to save
// it. What a watcher beside the capture (the decode's progress, what a stop
// presses) looks at.
enum class CaptureStage : std::uint8_t { kNone, kStartTone, kPhasing, kReceiving, kPanMenu };
CaptureStage CurrentCaptureStage();

// The line watch: at the start of every received line the run tells a
// watcher the due time (sample_stream.h) of the sample the line's first
// pixel shows, so that a full-resolution picture of the same reception
// takes its lines with the station's own clock, line start and shift.
struct ReceivedLine {
  // kNever when no sample has been read yet.
  pc::MachineTime start = pc::kNever;
  // The first line after the operator restarted the page (R).
  bool new_page = false;
};

using LineHook = void (*)(void* context, const ReceivedLine& line);

struct LineWatchState {
  LineHook hook = nullptr;
  void* context = nullptr;
  bool page_restarted = false;

  bool operator==(const LineWatchState&) const = default;
};

// A watcher of the received lines; null for none.
void SetLineHook(LineHook hook, void* context);

// A capture that settles its receiver from the transmission itself: while
// the start tone and the phasing lines come in, something beside the
// station's own waits surveys them (through the edge observer of
// sample_stream.h) and retunes the reception under way (line rate, clock,
// black and white, phasing) before the first picture line. The live auto of
// decode/live_auto.h is one; without one installed the capture waits for
// the start tone and phasing as the settings say.
class LiveStart {
 public:
  virtual ~LiveStart() = default;
  // Runs between StartReceiver and the first picture line, instead of
  // WaitForStart, and with the same result: 27 to abort, anything else to
  // go on. It may change TheSettings and TheReceiverParams and retune the
  // reception (RetuneReceiver); the capture takes its geometry from the
  // receiver parameters afterwards.
  virtual std::uint8_t WaitForStart() = 0;
  // After each received line of the picture, between lines.
  virtual void AfterLine() = 0;
  // The run is over (before StopReceiver), with its result key.
  virtual void Finished(std::uint8_t result_key) = 0;
};

// The live start for the captures to come; nullptr: the station's waits.
void SetLiveStart(LiveStart* start);
LiveStart* InstalledLiveStart();

// Runs one capture on the open screen image with the receiver parameters.
// Returns 27 when the operator aborted (during the wait or the run), 13 when
// Enter ended the run (or the signal source ended, keeping what was
// received), 0 when the page filled or the stop tone ended it. On return the
// receiver is stopped, the keyboard vector is back, the key menu is visible
// and `pan_x` holds the final horizontal offset.
std::uint8_t Capture(std::uint16_t& pan_x, double aspect);

}  // namespace orvex
