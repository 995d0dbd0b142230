// What a dot-matrix printer puts on paper for a byte stream: a small
// interpreter of the ESC/P commands the station's hard copy sends (ESC U n,
// ESC 3 n, ESC * 4 nL nH with its columns, CR, LF). Any other byte is
// skipped and counted; nothing in the stream is trusted: graphics beyond
// the paper's width or length are dropped and counted, not grown into.
//
// The paper is a grid of dot positions, one cell per dot: 80 columns an
// inch across in bit-image mode 4 on both printers; down, one row per dot
// pitch of the 8-dot modes, 1/72 inch on a 9-pin printer and 1/60 inch on
// a 24-pin printer (which fires every third of its pins, 1/180 inch apart).
// Line spacing is counted in the printer's unit, 1/216 inch (9-pin) or
// 1/180 inch (24-pin), a third of a dot row on either, so ESC 3 24 moves
// the paper by exactly the 8 dot rows of one pass, and bands abut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvex {

enum class PrinterKind { k9Pin, k24Pin };

// The dot grid in dots per inch, across and down.
struct DotPitch {
  int across_dpi = 0;
  int down_dpi = 0;
};
DotPitch PaperDotPitch(PrinterKind kind);

// An 80-column printer's line in mode 4: 8 inches.
inline constexpr int kPaperColumns = 640;
// A longer stream than this many dot rows (over 4 feet of paper) is not
// drawn further.
inline constexpr int kMaxPaperRows = 4096;

struct Paper {
  int columns = kPaperColumns;
  int rows = 0;                    // as far as the paper has moved or been printed
  std::vector<std::uint8_t> dots;  // columns * rows, row by row; 1 = ink
  std::size_t graphics_lines = 0;  // ESC * 4 commands
  std::size_t unknown_bytes = 0;   // bytes of commands not interpreted, and stray bytes
  std::size_t dots_dropped = 0;    // beyond the paper's width or length
  bool ends_inside_command = false;

  bool Ink(int column, int row) const {
    return dots[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                static_cast<std::size_t>(column)] != 0;
  }
};

Paper RenderPrinterStream(std::span<const std::uint8_t> stream, PrinterKind kind);

}  // namespace orvex
