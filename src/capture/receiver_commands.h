// The entry points through which the shell starts every receiver operation
// and the display of a picture file. Each switches to graphics itself, is
// back in text mode when it returns, and returns a 16-bit status that the
// shell turns into a message:
//
//   0          done, or abandoned by the operator
//   1 .. 255   I/O error of a picture save
//   0x400      ShowImageFile: the extension is not .FIG, .GIF or .TIF
//   0x401      the calibration ended with black equal to white
//   0x402      the picture is too small to save
//   0x404      CheckInterface found no signal; nothing was touched
//
// The receiver commands share one frame: derive the receiver parameters,
// check the interface (0x404 at once without a signal), suspend the text
// interface, open the screen image, do the work, close the screen image,
// resume the text interface.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/file_driver.h"

namespace orvex {

inline constexpr std::uint16_t kStatusDone = 0;
inline constexpr std::uint16_t kStatusUnknownExtension = 0x400;
inline constexpr std::uint16_t kStatusCalibrationEqual = 0x401;
inline constexpr std::uint16_t kStatusImageTooSmall = kImageTooSmall;  // 0x402
inline constexpr std::uint16_t kStatusNoSignal = 0x404;

inline constexpr char kWaitingForNextImageText[] =
    "Waiting for the next image : ~Esc~ to exit, ~S~ave image.";

// Capture, then the pan menu: save ("S", in the SaveFormat format under the
// default name), capture again (F4, on a cleared page) or give up (Esc). A
// stop of the run during the capture run saves what was received as "S"
// does (signal_watch.h); during the waits before it, it gives up as Esc.
std::uint16_t CaptureCommand();
// Free show: one transmission after another, each picture on screen with the
// waiting line until the next start tone; "S" saves the picture on show as
// FIG and starts the next capture at once, Esc ends. A stop of the run saves
// the picture on show and ends.
std::uint16_t FreeShowCommand();
// One capture saved as FIG under the default name, whatever SaveFormat says
// (the schedule wait calls it for each due entry).
std::uint16_t ScheduledCapture();
// The calibration screen; its black and white go into the settings record
// with their span. F4 goes on with a capture (CaptureAndView).
std::uint16_t CalibrateCommand();
// Shows a picture file in the viewer. The extension, compared in upper case,
// chooses the format; any other returns 0x400 without leaving text mode.
std::uint16_t ShowImageFile(std::string_view name);

// The loop shared by CaptureCommand and the F4 key of the calibration screen,
// on an open screen image.
std::uint16_t CaptureAndView();

}  // namespace orvex
