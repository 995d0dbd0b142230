// The screen image: the 640 x 800 16-colour page in display memory that holds
// the picture, its window (origin and split), palettes, direct pixel access,
// the key-menu line, the copy of the page in a scratch file and the key read
// with extended codes that every graphics screen uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr int kPageRowBytes = 80;  // bytes per page row in each plane
inline constexpr int kMaxPixelRow = 640;

// The row buffer of the fast row operations.
struct PixelRow {
  std::uint16_t count_minus_one = 0;
  std::uint16_t reserved = 0;
  std::array<std::uint8_t, kMaxPixelRow> pixels{};
};

// Key codes of ReadKeyCode: a character, or the scan code + 128.
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeyF4 = 190;
inline constexpr std::uint8_t kKeyF10 = 196;
inline constexpr std::uint8_t kKeyHome = 199;
inline constexpr std::uint8_t kKeyUp = 200;
inline constexpr std::uint8_t kKeyPgUp = 201;
inline constexpr std::uint8_t kKeyLeft = 203;
inline constexpr std::uint8_t kKeyRight = 205;
inline constexpr std::uint8_t kKeyEnd = 207;
inline constexpr std::uint8_t kKeyDown = 208;
inline constexpr std::uint8_t kKeyPgDn = 209;
inline constexpr std::uint8_t kKeyShiftF1 = 212;
inline constexpr std::uint8_t kKeyCtrlF1 = 222;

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
void DrawKeyMenu(std::uint16_t x, std::uint16_t y, std::string_view text);
void SetDisplayOrigin(std::uint16_t x, std::uint16_t y);
void SetSplitLine(std::int16_t line);
void ApplyPalette(const RgbPalette& palette);
void ReadPixelRow(std::uint16_t x1, std::uint16_t y, std::uint16_t x2, PixelRow& row);
void WritePixelRow(std::uint16_t x, std::uint16_t y, const PixelRow& row);
void WritePixelRowDouble(std::uint16_t x, std::uint16_t y, const PixelRow& row);
void PutPixelFast(std::uint16_t x, std::uint16_t y, std::uint8_t colour);
void BlendPixel(std::uint16_t x, std::uint16_t y, std::uint8_t colour);
void ResetGraphicsController();
std::uint16_t SaveScreenImage(std::string_view file_name);
std::uint16_t RestoreScreenImage(std::string_view file_name);
std::uint8_t GetVideoMode();
std::uint8_t ReadKeyCode();
// Whether a key is waiting in the BIOS keyboard buffer (the run time's
// KeyPressed).
bool KeyPressed();

}  // namespace orvex
