// The screen image's shared values, all in one place. They keep their values
// between graphics episodes.
#pragma once

#include <cstdint>
#include <string>

#include "screen/hard_copy_hook.h"
#include "screen/image_file_hooks.h"
#include "settings/rgb_palette.h"

namespace orvex {

extern std::int16_t DisplayKind;  // 3 EGA, 9 VGA, 0 before detection
extern std::int16_t DisplayMode;  // 1 EGA, 2 VGA
extern std::uint16_t ImageLeft;   // 0
extern std::uint16_t ImageTop;    // 10: rows 0..9 hold the key-menu line
extern std::int16_t SplitLine;    // 339 EGA, 469 VGA
extern std::uint16_t MaxOriginY;  // 450 EGA, 320 VGA
extern std::uint16_t ImageLines;  // rows of the current picture
extern std::int16_t MaxColour;    // 15
extern double CaptureAspect;      // 0.546 EGA, 0.75 VGA
extern double PrintAspect;
extern RgbPalette CurrentPalette;

// The picture on show is shifted sideways and the split (the key-menu line)
// is off. Program-wide: it keeps its value when the viewer ends.
extern bool SidewaysShifted;
// What the screens' "H" key prints with; empty at program start.
extern HardCopyHook InstalledHardCopy;
// The zoom or the hard copy has written over the picture in the page; the
// file operations clear it. False at program start.
extern bool PageOverwritten;
// The hard-copy option handed to HardCopy beside PrintNormal: dithered
// printing. On (1) at program start.
extern bool HardCopyDither;
// The loaders and savers the viewer calls; none at program start.
extern ImageFileProcs InstalledImageFiles;
// The run time's random generator (the palette editor's "R"); 0 at program
// start, so a run's random palettes come in the same order every time.
extern std::uint32_t RandSeed;

// The text of the key-menu line last drawn (DrawKeyMenu, or the calibration
// screen's own line), as it was given, "~" included: what the status line of
// a station without a screen shows. Empty at program start.
extern std::string ShownKeyMenu;

// Puts every shared value back as it is when the program starts (a test
// station starts each test from here).
void ResetScreenState();

}  // namespace orvex
