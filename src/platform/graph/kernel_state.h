// The graphics kernel's own state: registration, the mode, the last graph
// result, the drawing colour, fill, write mode and the pen. One instance for
// the program, as the kernel has on the PC.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"

namespace orvex::graph {

// The page of the 640 x 800 modes.
inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 800;
inline constexpr int kMaxColour = 15;
inline constexpr int kBackgroundColour = 0;
// Kernel coordinates are 16-bit.
inline constexpr int kMinCoordinate = -32768;
inline constexpr int kMaxCoordinate = 32767;

struct KernelState {
  bool registered = false;
  bool initialised = false;
  int driver = 0;
  int mode = 0;
  int result = grOk;
  int colour = kMaxColour;
  FillPattern fill_pattern = FillPattern::kSolid;
  int fill_colour = kMaxColour;
  WriteMode write_mode = WriteMode::kCopy;
  int x = 0;
  int y = 0;
  // The graphics controller's bit mask as the kernel last wrote it; any
  // other writer of the controller goes through RestoreDefaults first.
  std::uint8_t bit_mask = 0xFF;

  bool operator==(const KernelState&) const = default;
};

// The one instance. `Kernel() = {}` puts the kernel back as it is before the
// program starts: nothing registered, no graphics mode, the defaults (a new
// card starts from its own defaults too).
KernelState& Kernel();
// False (and grNoInitGraph as the result) when graphics mode is off.
bool RequireGraphics();
void SetResult(int code);
int ClampCoordinate(int value);

}  // namespace orvex::graph
