// The graphics kernel subset the station calls, with its EGAVGA driver linked
// in: card detection, the 640 x 800 16-colour modes, clearing, bars, lines,
// rectangles, 8 x 8 text through the full code page 437 set, image blocks in
// the planar form, palettes and write modes. It draws into the VGA planes of
// the active machine through the card's ports and display memory, as the
// driver does on the PC.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::graph {

// Graph results (GraphResult / GraphErrorMsg).
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;

// Driver numbers and the EGAVGA driver's modes.
inline constexpr int kDetect = 0;
inline constexpr int kEgaDriver = 3;
inline constexpr int kEga64Driver = 4;    // detection: an EGA with 64 KB
inline constexpr int kEgaMonoDriver = 5;  // detection: an EGA on a monochrome monitor
inline constexpr int kVgaDriver = 9;
inline constexpr int kMode640x200Ega = 0;
inline constexpr int kMode640x800Ega = 1;
inline constexpr int kMode640x800Vga = 2;
inline constexpr int kMode640x800EgaMono = 3;

enum class FillPattern { kEmpty = 0, kSolid = 1 };
enum class WriteMode { kCopy = 0, kXor = 1 };  // lines and rectangles
enum class PutOp { kCopy = 0, kXor = 1 };      // PutImage

// Registers the linked-in EGAVGA driver; the driver number (>= 0) or a
// negative graph result. Without it InitGraph finds no driver
// (grFileNotFound), as there is no driver file to load.
int RegisterBgiDriver();
// Asks the video BIOS (int 10h) what card there is: VGA -> kVgaDriver with
// kMode640x800Vga, EGA -> kEgaDriver (kEga64Driver with 64 KB) with
// kMode640x800Ega; nothing -> driver grNotDetected and that graph result.
void DetectGraph(int& driver, int& mode);
// Enters the 640 x 800 page of modes 1 and 2 (kDetect detects first). On
// failure the graph result says why and `driver` holds it too.
void InitGraph(int& driver, int& mode, std::string_view driver_path);
void CloseGraph();
// The result of the last operation; reading it resets it to grOk.
int GraphResult();
std::string GraphErrorMsg(int code);
std::string GetModeName(int mode);

// The page in graphics mode (639 and 799), 0 before InitGraph.
int GetMaxX();
int GetMaxY();
int GetMaxColor();

void ClearDevice();
void SetColor(int colour);
int GetColor();
void SetFillStyle(FillPattern pattern, int colour);
void SetWriteMode(WriteMode mode);
void Bar(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
int GetX();
int GetY();
// 8 x 8 text in the current colour; every byte is a code page 437 character.
// OutText moves the pen on by 8 pixels per character.
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

// Image blocks: 16-bit width - 1, 16-bit height - 1, then per row the planes
// 3, 2, 1, 0, each (width + 7) / 8 bytes, leftmost pixel in the top bit.
// ImageSize is the data size plus 6.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* block);
void PutImage(int x, int y, const void* block, PutOp op);

// Palette register `index` (0..15) takes `value` (an EGA colour, 0..63).
void SetPalette(int index, int value);
// DAC register `index` takes the 6-bit red, green and blue.
void SetRgbPalette(int index, int red, int green, int blue);

}  // namespace orvex::graph
