// The screen image's shared values, in one struct with one instance. They
// keep their values between graphics episodes; `TheScreenState = {}` puts
// them back as they are when the program starts. The rest of the program
// reads them under their own names (ImageLines, SplitLine, CurrentPalette,
// ...), which are references to the members.
#pragma once

#include <cstdint>
#include <string>

#include "screen/hard_copy_hook.h"
#include "screen/image_file_hooks.h"
#include "settings/rgb_palette.h"

namespace orvex {

// The picture area's first column and first row: rows 0..9 hold the
// key-menu line.
inline constexpr std::uint16_t kImageLeft = 0;
inline constexpr std::uint16_t kImageTop = 10;

struct ScreenState {
  std::int16_t DisplayKind = 0;  // 3 EGA, 9 VGA, 0 before detection
  std::int16_t DisplayMode = 0;  // 1 EGA, 2 VGA
  std::uint16_t ImageLeft = kImageLeft;
  std::uint16_t ImageTop = kImageTop;
  std::int16_t SplitLine = 0;    // 339 EGA, 469 VGA
  std::uint16_t MaxOriginY = 0;  // 450 EGA, 320 VGA
  std::uint16_t ImageLines = 0;  // rows of the current picture
  std::int16_t MaxColour = 15;
  double CaptureAspect = 0;  // 0.546 EGA, 0.75 VGA
  double PrintAspect = 1.0;
  RgbPalette CurrentPalette{};

  // The picture on show is shifted sideways and the split (the key-menu
  // line) is off. Program-wide: it keeps its value when the viewer ends.
  bool SidewaysShifted = false;
  // What the screens' "H" key prints with; none at program start.
  HardCopyHook InstalledHardCopy;
  // The zoom or the hard copy has written over the picture in the page; the
  // file operations clear it.
  bool PageOverwritten = false;
  // The hard-copy option handed to HardCopy beside PrintNormal: dithered
  // printing, on (1) at program start.
  bool HardCopyDither = true;
  // The loaders and savers the viewer calls; none at program start.
  ImageFileProcs InstalledImageFiles;
  // The result of the viewer's last load: 0, or why the picture file could
  // not be read (the viewer then ended at once).
  std::uint16_t ViewerLoadResult = 0;
  // The run time's random generator (the palette editor's "R"); 0 at
  // program start, so a run's random palettes come in the same order every
  // time.
  std::uint32_t RandSeed = 0;
  // The text of the key-menu line last drawn (DrawKeyMenu, or the
  // calibration screen's own line), as it was given, "~" included: what the
  // status line of a station without a screen shows. Empty at program start.
  std::string ShownKeyMenu;

  bool operator==(const ScreenState&) const = default;
};

extern ScreenState TheScreenState;

inline constexpr std::int16_t& DisplayKind = TheScreenState.DisplayKind;
inline constexpr std::int16_t& DisplayMode = TheScreenState.DisplayMode;
inline constexpr std::uint16_t& ImageLeft = TheScreenState.ImageLeft;
inline constexpr std::uint16_t& ImageTop = TheScreenState.ImageTop;
inline constexpr std::int16_t& SplitLine = TheScreenState.SplitLine;
inline constexpr std::uint16_t& MaxOriginY = TheScreenState.MaxOriginY;
inline constexpr std::uint16_t& ImageLines = TheScreenState.ImageLines;
inline constexpr std::int16_t& MaxColour = TheScreenState.MaxColour;
inline constexpr double& CaptureAspect = TheScreenState.CaptureAspect;
inline constexpr double& PrintAspect = TheScreenState.PrintAspect;
inline constexpr RgbPalette& CurrentPalette = TheScreenState.CurrentPalette;
inline constexpr bool& SidewaysShifted = TheScreenState.SidewaysShifted;
inline constexpr HardCopyHook& InstalledHardCopy = TheScreenState.InstalledHardCopy;
inline constexpr bool& PageOverwritten = TheScreenState.PageOverwritten;
inline constexpr bool& HardCopyDither = TheScreenState.HardCopyDither;
inline constexpr ImageFileProcs& InstalledImageFiles = TheScreenState.InstalledImageFiles;
inline constexpr std::uint16_t& ViewerLoadResult = TheScreenState.ViewerLoadResult;
inline constexpr std::uint32_t& RandSeed = TheScreenState.RandSeed;
inline constexpr std::string& ShownKeyMenu = TheScreenState.ShownKeyMenu;

}  // namespace orvex
