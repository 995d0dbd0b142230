// The frame around every picture load and save: the file, the page rows, the
// palette hand-over, the progress display in the key-menu line, the file
// name and the result code. A format supplies only its steps.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/byte_stream.h"
#include "files/picture_lines.h"
#include "screen/fast_pixels.h"
#include "settings/rgb_palette.h"

namespace orvex {

// The state of one load or save; every entry point sets it afresh.
struct LineTransfer {
  PixelRow line{.count_minus_one = kPictureWidth - 1, .reserved = 0, .pixels = {}};
  std::uint16_t row_cursor = 0;  // page row of the next line
  std::uint16_t last_row = 0;    // the page's last row
  std::uint16_t progress = 0;    // lines transferred so far
  std::uint16_t x1 = 0;          // save window
  std::uint16_t x2 = 0;
  bool operator==(const LineTransfer&) const = default;
};

// A picture of 10 lines or fewer is not saved.
inline constexpr std::uint16_t kImageTooSmall = 1026;
// A save whose encoder tables cannot be had (DOS: not enough memory).
inline constexpr std::uint16_t kIoNotEnoughMemory = 8;

class LoadSteps {
 public:
  virtual ~LoadSteps() = default;
  // Reads the header: the line count and the palette of the picture.
  virtual std::uint16_t HeaderStep(ImageByteSource& file, std::uint16_t& lines,
                                   RgbPalette& palette) = 0;
  // Whether the palette is applied even when the caller does not ask.
  virtual bool AlwaysApplyPalette() const { return false; }
  // Reads the lines, handing each to the sink; its code is the load's result.
  virtual std::uint16_t LineLoop(ImageByteSource& file, PictureLineSink& lines) = 0;
};

class SaveSteps {
 public:
  virtual ~SaveSteps() = default;
  // Obtains what the save needs before the file is created.
  virtual std::uint16_t Prepare() { return 0; }
  virtual std::uint16_t HeaderStep(ImageByteSink& file, std::uint16_t lines,
                                   const RgbPalette& palette) = 0;
  virtual std::uint16_t LineLoop(ImageByteSink& file, PictureLineSource& lines,
                                 std::uint16_t count) = 0;
  virtual std::uint16_t ClosingStep(ImageByteSink&) { return 0; }
};

std::uint16_t RunLoadFrame(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette,
                           LoadSteps& steps);
// `extension` is ".FIG", ".GIF" or ".TIF"; `offset` is the horizontal offset
// in pixels (0 to 640).
std::uint16_t RunSaveFrame(std::string_view name, std::string_view extension, std::uint16_t offset,
                           const RgbPalette& palette, SaveSteps& steps);

// The line handlers of the frames, called once per picture line, top first.
// StoreLoadedLine draws the next page row; it says whether another row fits
// below it, and past the page's last row it draws nothing.
bool StoreLoadedLine(PictureLineView pixels);
// Draws picture line `line` at its own page row, for an interlaced file; false
// when that row lies past the page's last row, and nothing is drawn.
bool StoreLoadedLineAt(std::uint16_t line, PictureLineView pixels);
void FetchSavedLine(PictureLineBuffer pixels);

}  // namespace orvex
