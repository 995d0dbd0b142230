// The screen image's page in graphics mode: registering the linked-in
// display driver, detecting the card, entering and leaving the 640 x 800
// 16-colour page with its shared values and palette, and the palettes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

// The palette of the "b/w" setting (and the palette editor's Ctrl+F1).
extern const RgbPalette FixedBlackWhitePalette;

// Registers the linked-in EGAVGA driver with the graphics kernel and sets
// DisplayKind, DisplayMode and ImageLines to 0. Returns the kernel's result;
// a negative one is fatal: the program writes DriverErrorText(result) and a
// line end to standard output and ends with kExitDriverError.
int RegisterDisplayDriver();
std::string DriverErrorText(int result);
inline constexpr int kExitDriverError = 2;
// What the program writes (then an empty line) and the exit code when no EGA
// with 256 KB and no VGA is present at start.
inline constexpr std::string_view kNoCardText =
    "Graphics card supported not found. Program aborted.";
inline constexpr int kExitNoCard = 1;

std::int16_t DetectDisplay();
std::int16_t OpenScreenImage();
void CloseScreenImage();
void ApplyPalette(const RgbPalette& palette);
std::uint8_t GetVideoMode();

}  // namespace orvex
