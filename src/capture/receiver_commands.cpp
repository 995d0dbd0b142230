#include "capture/receiver_commands.h"

#include <string>
#include <string_view>

#include "capture/calibration.h"
#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/receiver_hardware.h"
#include "capture/result_text.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "capture/text_interface.h"
#include "capture/tone_detector.h"
#include "capture/tone_wait.h"
#include "files/image_load_save.h"
#include "platform/dos/station_dir.h"
#include "platform/graph/graph.h"
#include "platform/pc/machine.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/image_file_hooks.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/pan_menu.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::uint8_t kKeySave = 'S';
constexpr std::uint16_t kLastIoCode = 255;
// What the operator may do about a save that failed, with the picture still
// on screen.
constexpr std::string_view kPanAfterFailure = "~S~ again, ~Esc~ Abort";
constexpr std::string_view kWaitAfterFailure = "~S~ again, ~Esc~ to exit";

// A save refused by the file system (no access, a full disk, ...), which
// the operator can mend and try again; not a picture too small to save.
bool IsIoFailure(std::uint16_t status) {
  return status >= 1 && status <= kLastIoCode;
}

using CommandWork = std::uint16_t (*)();

// A page that cannot be opened ends the command: its graph result (negative,
// so never a status of its own) is the status, which the shell reports as an
// internal error.
std::uint16_t InGraphics(CommandWork work) {
  SuspendTextInterface();
  std::uint16_t status = 0;
  if (const std::int16_t opened = OpenScreenImage(); opened != graph::grOk) {
    status = static_cast<std::uint16_t>(opened);
  } else {
    status = work();
    CloseScreenImage();
  }
  ResumeTextInterface();
  return status;
}

std::uint16_t ReceiverCommand(CommandWork work) {
  DeriveReceiverParams();
  if (!CheckInterface(TheReceiverParams.ComPort)) return kStatusNoSignal;
  return InGraphics(work);
}

// The receiver started for its own screens (calibration, the wait between
// two free-show pictures): the whole page width, the calibration display
// down to the last row of the screen.
void StartReceiverForScreen() {
  const ReceiverParams& p = TheReceiverParams;
  const auto last_column = static_cast<std::uint16_t>(PixelsPerLine - 1);
  const auto visible_bottom = static_cast<std::uint16_t>(graph::GetMaxY() - MaxOriginY);
  StartReceiver(p.ClockFrequency, p.LinesPerMinute, p.BothEdges, p.PhasingColour, p.ComPort,
                last_column, visible_bottom);
}

// A capture that a stop of the run ended keeps its picture, unless too
// little arrived to make one: that ends as Esc does.
bool StoppedWithoutAPicture() {
  return LastReceptionEnd() == ReceptionEnd::kStopped && ImageLines <= ImageTop;
}

// After a stop nobody is left to mend a directory nor to press S again: a
// save that fails then ends the command with its failure.
bool RunStopped() {
  return pc::ActiveMachine().stop_requested() || LastReceptionEnd() == ReceptionEnd::kStopped;
}

// Nobody is there to mend a directory that refuses the picture: it goes
// into the station directory instead, and the shell says where.
std::uint16_t ScheduledWork() {
  std::uint16_t pan_x = ImageLeft;
  if (Capture(pan_x, CaptureAspect) == kKeyEsc || StoppedWithoutAPicture()) return kStatusDone;
  const std::uint16_t status = SaveFigImage("", pan_x, CurrentPalette);
  if (!IsIoFailure(status) || dos::EnsureStationDir() != 0) return status;
  return SaveFigImage(dos::StationDir(), pan_x, CurrentPalette) == 0 ? kStatusDone : status;
}

// Listens for the next start tone with the receiver started only for that,
// so that every StartReceiver has its StopReceiver and the DOS clock is
// corrected each time. A disabled start tone is still listened for, at its
// 10000 Hz. Returns "S", Esc or 0 (the tone was heard).
std::uint8_t WaitForNextImage() {
  StartReceiverForScreen();
  WatchSignal(KeyWatch::kBiosEscOrSave);
  InitToneDetector(TheReceiverParams.StartToneHz);
  const std::uint8_t key = WaitForTone({kKeyEsc, kKeySave});
  StopReceiver();
  UnwatchSignal();
  return key;
}

// A save that the file system refuses keeps the picture on show with the
// waiting line telling why, so that "S" can save it once the cause is
// mended; the next start tone still starts the next capture.
std::uint16_t FreeShowWork() {
  std::uint16_t status = kStatusDone;
  bool done = false;
  std::uint16_t pan_x = ImageLeft;
  SetSplitLine(SplitLine);
  SetDisplayOrigin(ImageLeft, ImageTop);
  do {
    if (Capture(pan_x, CaptureAspect) == kKeyEsc) break;
    // The capture left the split on: the line shows under the picture.
    DrawKeyMenu(0, 0, kWaitingForNextImageText);
    std::uint16_t unsaved = kStatusDone;  // the picture on show could not be saved
    for (;;) {
      std::uint8_t key = WaitForNextImage();
      // A stop keeps the picture on show, as "S" does, and then ends.
      const bool stopped = LastReceptionEnd() == ReceptionEnd::kStopped;
      if (stopped) key = ImageLines > ImageTop ? kKeySave : kKeyEsc;
      if (key == kKeySave) {
        status = SaveFigImage("", pan_x, CurrentPalette);
        if (IsIoFailure(status) && !stopped) {
          unsaved = status;
          status = kStatusDone;
          DrawKeyMenu(0, 0, LastSaveNote(unsaved, kWaitAfterFailure));
          continue;
        }
        unsaved = kStatusDone;
      } else if (key == kKeyEsc) {
        done = true;
        status = unsaved;
      }
      break;
    }
    graph::ClearDevice();
  } while (!done && status == kStatusDone);
  return status;
}

// The calibrated values go into the settings record with their span; a
// calibration that leaves black equal to white (reported as 255, or kept so
// through Esc) stores nothing, so that no span of 0 is ever stored and no
// capture runs on one.
void StoreCalibration(std::uint8_t key) {
  const ReceiverParams& p = TheReceiverParams;
  if (key == kCalibrationEqual || p.BlackFrequency == p.WhiteFrequency) return;
  TheSettings.BlackFrequency = p.BlackFrequency;
  TheSettings.WhiteFrequency = p.WhiteFrequency;
  TheSettings.FrequencySpan = static_cast<std::uint16_t>(p.WhiteFrequency - p.BlackFrequency);
}

std::uint16_t CalibrateWork() {
  ReceiverParams& p = TheReceiverParams;
  StartReceiverForScreen();
  const std::uint8_t key = Calibrate(p.WhiteFrequency, p.BlackFrequency, p.FrequencySpan);
  StopReceiver();
  StoreCalibration(key);
  if (key == kCalibrationEqual) return kStatusCalibrationEqual;
  if (key == kKeyF4) return CaptureAndView();
  return kStatusDone;
}

}  // namespace

// A save that the file system refuses keeps the picture on screen with the
// pan menu, its line telling why until the next key: "S" again once the
// cause is mended, or Esc, which gives the picture up and returns the
// failure.
std::uint16_t CaptureAndView() {
  for (;;) {
    std::uint16_t pan_x = ImageLeft;
    if (Capture(pan_x, CaptureAspect) == kKeyEsc || StoppedWithoutAPicture()) return kStatusDone;
    // A capture that a stop of the run ended keeps its picture: saved as
    // "S" saves it, without waiting in the pan menu for a key.
    if (LastReceptionEnd() == ReceptionEnd::kStopped)
      return SaveImageFile(TheReceiverParams.SaveFormat, "", pan_x, CurrentPalette);
    std::uint16_t unsaved = kStatusDone;
    std::string note;
    std::uint8_t menu_key = 0;
    for (;;) {
      TheCaptureStage = CaptureStage::kPanMenu;
      menu_key = PanMenu(pan_x, note);
      TheCaptureStage = CaptureStage::kReceiving;
      if (menu_key != kKeySave) break;
      const std::uint16_t status =
          SaveImageFile(TheReceiverParams.SaveFormat, "", pan_x, CurrentPalette);
      if (!IsIoFailure(status) || RunStopped()) return status;
      unsaved = status;
      note = LastSaveNote(status, kPanAfterFailure);
      // "S" leaves the split as it was; the note is to be seen.
      SetSplitLine(SplitLine);
    }
    if (menu_key == kKeyEsc) return unsaved;
    // F4: a new capture on an empty page.
    SetSplitLine(kSplitOff);
    graph::ClearDevice();
  }
}

std::uint16_t CaptureCommand() {
  return ReceiverCommand(&CaptureAndView);
}

std::uint16_t FreeShowCommand() {
  return ReceiverCommand(&FreeShowWork);
}

std::uint16_t ScheduledCapture() {
  return ReceiverCommand(&ScheduledWork);
}

std::uint16_t CalibrateCommand() {
  return ReceiverCommand(&CalibrateWork);
}

}  // namespace orvex
