/*
 * Draws a received transmission into the screen image line by line and decides when the run ends.
 * Capture starts the receiver, waits for the start and hands a CaptureRunState to RunLines, which
 * loops over drawing, the stop checks, one key and the scrolling. That struct carries position,
 * pan, pending level and result from line to line, while ImageLines, MidFrequency and the line
 * watch are shared with other code. The keyboard hook is installed just around RunLines, so the
 * wait before it still works with the BIOS keyboard.
 */
#include "capture/capture_run.h"

#include <algorithm>

#include "capture/capture_state.h"
#include "capture/grey_level.h"
#include "capture/keyboard_hook.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "capture/start_wait.h"
#include "capture/tone_wait.h"
#include "platform/graph/graph.h"
#include "platform/pc/machine.h"
#include "screen/display_window.h"
#include "screen/fast_pixels.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {

namespace {

constexpr std::uint16_t kMenuAfterRows = 17;
constexpr int kPanStepsPerKey = 8;
constexpr char kCaptureMenu[] =
    "Capture Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~CR~ End, ~\x1D~ Pan, ~R~edo.";

struct CaptureRunState {
  std::uint16_t last_column = 0;
  std::uint16_t last_row = 0;
  RowAccumulator rows;
  int x_step = 1;
  std::uint16_t first_x = 0;
  int y_step = 1;
  std::uint16_t current_row = 0;
  std::uint16_t origin_row = 0;
  std::uint16_t view_row = 0;
  std::uint16_t PanX = 0;
  // Carried from one line into the next, so a line's first pixel shows the last level kept before
  // it; the first pixel of a run shows 0.
  std::uint8_t PendingLevel = 0;
  bool line_advanced = false;
  bool stop = false;
  bool menu_shown = false;
  bool f10_allowed = false;
  // Stays 0 when the page fills or the stop tone ends the run.
  std::uint8_t result_key = 0;
};

CaptureRunState SetUpRun(double aspect) {
  const ReceiverParams& params = TheReceiverParams;
  CaptureRunState run;
  run.last_column = static_cast<std::uint16_t>(graph::GetMaxX());
  run.last_row = static_cast<std::uint16_t>(graph::GetMaxY());
  run.rows.RowIncrement = RowIncrementFor(aspect, params.CompressionFactor);
  run.PanX = ImageLeft;
  if (params.RightToLeft) {
    run.x_step = -1;
    run.first_x = run.last_column;
  } else {
    run.x_step = 1;
    run.first_x = ImageLeft;
  }
  if (params.DownToUp) {
    run.y_step = -1;
    run.current_row = static_cast<std::uint16_t>(run.last_row + 1);
    run.origin_row = MaxOriginY;
  } else {
    run.y_step = 1;
    // One row before the page, because RunLines steps before it draws. With ImageTop 0 the cast
    // wraps to 65535, and the 16-bit step of +1 then gives row 0.
    run.current_row = static_cast<std::uint16_t>(ImageTop - 1);
    run.origin_row = ImageTop;
  }
  run.view_row = run.origin_row;
  return run;
}

using PixelWriter = void (*)(std::uint16_t x, std::uint16_t y, std::uint8_t colour);

// One received line into the current row. Each pixel shows the level read
// at the previous pixel step, drawn once the next sample is there. False
// when the reception stopped for want of a signal part-way: the rest of the
// row is left as it was.
bool DrawLine(CaptureRunState& run, PixelWriter write) {
  pc::Machine& machine = pc::ActiveMachine();
  auto x = static_cast<int>(run.first_x);
  for (int column = 0; column < PixelsPerLine; ++column) {
    machine.IdleUntilDone([] { return !RingEmpty(); });
    write(static_cast<std::uint16_t>(x), run.current_row, run.PendingLevel);
    const std::uint8_t level = GreyLevel();
    // The pixel is already written at this point; the level just read is dropped and PendingLevel
    // keeps its old value.
    if (ReceptionStopped()) return false;
    run.PendingLevel = level;
    x += run.x_step;
  }
  return true;
}

void PanRun(CaptureRunState& run, PanKey key) {
  CapturePan pan{run.PanX, run.view_row, run.last_column};
  PanByKey(key, pan);
  run.PanX = pan.PanX;
}

void HandleScanCode(CaptureRunState& run, std::uint8_t scan_code) {
  switch (scan_code) {
    case kScanLeft:
      // Panning waits for display frames; only when no sample is waiting.
      if (RingEmpty() && run.PanX < run.last_column) PanRun(run, PanKey::kLeft);
      break;
    case kScanRight:
      if (RingEmpty() && run.PanX > ImageLeft) PanRun(run, PanKey::kRight);
      break;
    case kScanEnter:
      run.result_key = kKeyEnter;
      run.stop = true;
      break;
    case kScanEsc:
      run.result_key = kKeyEsc;
      run.stop = true;
      break;
    case kScanF10:
      // F10 brings back the menu that panning hid; until ShowCaptureMenuOnce has drawn it, the key
      // does nothing.
      if (run.f10_allowed) SetSplitLine(SplitLine);
      break;
    case kScanR:
      run.current_row = TheReceiverParams.DownToUp ? run.last_row : ImageTop;
      // Restarts the count that RunLines compares with page_rows, so a full page can follow the
      // redo.
      ImageLines = 0;
      SetDisplayOrigin(run.PanX, run.origin_row);
      TheLineWatch.page_restarted = true;
      break;
    default:
      break;
  }
}

// The display follows the newest row. The origin never wraps above the page
// top nor runs past the page's last screenful above the split, which only a
// redo could make it do.
void FollowNewestRow(CaptureRunState& run) {
  if (TheReceiverParams.DownToUp) {
    // The origin starts at MaxOriginY and moves up once drawing has passed above that row. At 0
    // another decrement would wrap to 65535.
    if (run.current_row >= MaxOriginY || run.origin_row == 0) return;
    --run.origin_row;
  } else {
    const auto split_rows = static_cast<std::uint16_t>(SplitLine + 1);
    // With last_row 799 and SplitLine 479, for example, split_rows is 480 and the origin stops at
    // 800 - 480 = 320, where the display ends on row 799.
    const auto last_origin = static_cast<std::uint16_t>(run.last_row + 1 - split_rows);
    if (run.current_row < SplitLine + ImageTop || run.origin_row >= last_origin) return;
    ++run.origin_row;
  }
  run.view_row = run.origin_row;
  SetDisplayOrigin(run.PanX, run.origin_row);
}

void ShowCaptureMenuOnce(CaptureRunState& run) {
  // Lines averaged into the current row leave ImageLines at the same count, and a redo passes that
  // count again; menu_shown keeps the menu from being drawn a second time.
  if (ImageLines != kMenuAfterRows || run.menu_shown) return;
  SetSplitLine(SplitLine);
  DrawKeyMenu(0, 0, kCaptureMenu);
  run.menu_shown = true;
  run.f10_allowed = true;
}

// The line watch: a received line begins.
void NoteLineBegins() {
  LineWatchState& watch = TheLineWatch;
  if (!watch.hook) return;
  const ReceivedLine line{.start = TheSampleClock.last_read, .new_page = watch.page_restarted};
  // Cleared before the hook is called, so one restart marks one line as new_page.
  watch.page_restarted = false;
  watch.hook(watch.context, line);
}

void RunLines(CaptureRunState& run, LiveStart* live) {
  const auto page_rows = static_cast<std::uint16_t>(run.last_row - ImageTop);
  do {
    ShowCaptureMenuOnce(run);
    // Has to come before DrawLine, whose reads move past the sample that the line's first pixel
    // shows.
    NoteLineBegins();
    bool line_complete = false;
    if (run.rows.AddLine()) {
      run.current_row = static_cast<std::uint16_t>(run.current_row + run.y_step);
      ++ImageLines;
      run.line_advanced = true;
      line_complete = DrawLine(run, &PutPixelFast);
      run.rows.TakeRow();
    } else {
      run.line_advanced = false;
      line_complete = DrawLine(run, &BlendPixel);
    }
    // A line cut short skips the tone check. The tone sets stop but no result key.
    if (line_complete && TheReceiverParams.StopToneEnabled && ToneLineCheck()) run.stop = true;
    if (live) live->AfterLine();
    if (TheKeyboardHook.key_flag != 0) HandleScanCode(run, TakeCapturedKey());
    // If a key or the tone has already set stop, that outcome stands and the lost signal does not
    // replace its result.
    if (ReceptionStopped() && !run.stop) {
      // The signal went away: a recording that ran out, or a stop of the
      // run, ends like Enter and keeps what was received; otherwise the
      // operator's Esc gave up.
      run.stop = true;
      const ReceptionEnd end = LastReceptionEnd();
      run.result_key =
          end == ReceptionEnd::kSourceEnded || end == ReceptionEnd::kStopped ? kKeyEnter : kKeyEsc;
    }
    if (run.line_advanced) FollowNewestRow(run);
  } while (ImageLines < page_rows && !run.stop);
}

}  // namespace

void SetLineHook(LineHook hook, void* context) {
  TheLineWatch = LineWatchState{.hook = hook, .context = context};
}

void PanByKey(PanKey key, CapturePan& pan) {
  const int direction = key == PanKey::kLeft ? +1 : -1;
  SetSplitLine(kSplitOff);
  for (int i = 0; i < kPanStepsPerKey; ++i) {
    const int moved = static_cast<int>(pan.PanX) + direction;
    // Computed as int so that a step below 0 gives -1 and clamps to 0 instead of wrapping. With
    // last_column 639, a Left from 636 reaches 640 after four steps and stays there for the other
    // four.
    pan.PanX = static_cast<std::uint16_t>(std::clamp(moved, 0, pan.last_column + 1));
    SetDisplayOrigin(pan.PanX, pan.view_row);
  }
}

void SetLiveStart(LiveStart* start) {
  TheLiveStart = start;
}

LiveStart* InstalledLiveStart() {
  return TheLiveStart;
}

CaptureStage CurrentCaptureStage() {
  return TheCaptureStage;
}

std::uint8_t Capture(std::uint16_t& pan_x, double aspect) {
  const ReceiverParams& params = TheReceiverParams;
  TheCaptureStage = CaptureStage::kNone;
  CaptureRunState run = SetUpRun(aspect);
  // The sum is taken in 32 bits because two 16-bit frequencies can exceed 65535; black 1500 and
  // white 2300 give 1900.
  MidFrequency = static_cast<std::uint16_t>(
      (static_cast<std::uint32_t>(params.BlackFrequency) + params.WhiteFrequency) / 2);
  ImageLines = 0;

  StartReceiver(params.ClockFrequency, params.LinesPerMinute, params.BothEdges,
                params.PhasingColour, params.ComPort, run.last_column,
                static_cast<std::uint16_t>(run.last_row - MaxOriginY));
  WatchSignal(KeyWatch::kBiosKeyboard);
  SetDisplayOrigin(run.PanX, run.origin_row);

  LiveStart* live = InstalledLiveStart();
  // Esc during the wait skips the hook and the picture loop but still passes through Finished and
  // StopReceiver below.
  if ((live ? live->WaitForStart() : WaitForStart()) == kKeyEsc) {
    run.result_key = kKeyEsc;
  } else {
    if (live) {
      // The live start may have settled another line rate, compression or
      // direction, and black and white.
      run = SetUpRun(aspect);
      MidFrequency = static_cast<std::uint16_t>(
          (static_cast<std::uint32_t>(params.BlackFrequency) + params.WhiteFrequency) / 2);
      SetDisplayOrigin(run.PanX, run.origin_row);
    }
    TheCaptureStage = CaptureStage::kReceiving;
    InstallKeyboardHook();
    // While the hook is installed no key reaches the BIOS buffer, so the signal watch must look at
    // the captured scan code instead; it is switched back once the hook is gone.
    SetKeyWatch(KeyWatch::kCapturedScanCode);
    RunLines(run, live);
    RemoveKeyboardHook();
    SetKeyWatch(KeyWatch::kBiosKeyboard);
    ResetGraphicsController();
  }

  if (live) live->Finished(run.result_key);
  StopReceiver();
  UnwatchSignal();
  SetSplitLine(SplitLine);
  pan_x = run.PanX;
  return run.result_key;
}

}  // namespace orvex
