// The monitor: turns the card's planes and registers into the frame it
// shows. Each scan line shows the planes from the start address, one row
// pitch (offset register) further per line, moved left by the horizontal
// pixel panning; the lines after the line compare show memory from offset 0
// (panned as well, unless the VGA's panning-compatibility bit is set). A
// pixel's 4-bit value passes the colour plane enable and the palette
// registers; a VGA looks the result up in its DAC, an EGA sends it to the
// monitor as a 64-colour value (rrggbb: bits 2, 1, 0 two thirds and bits 5,
// 4, 3 one third of red, green and blue).
//
// Text modes, a blanked display (palette address source clear) and a PC
// without a card show black. Scan doubling and character-row scan counts are
// not modelled: one memory row per scan line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/frame.h"
#include "platform/vga/vga_card.h"

namespace orvex::display {

inline constexpr int kPixelValues = 16;

// The colour that each pixel value 0..15 shows now.
std::array<Rgb, kPixelValues> OutputColours(const vga::VgaCard& card);

// Renders into `frame`, resizing it to the displayed area (640 x 480 on a
// VGA in its 480-line mode, 640 x 350 in the 350-line mode).
void RenderFrame(const vga::VgaCard& card, Frame& frame);
Frame RenderFrame(const vga::VgaCard& card);

// The monitor refreshing one frame again and again: a scan line is drawn
// again only when what it shows changed (the display memory it reads, where
// it starts, its panning, the colours or the frame's size). A window that
// refreshes 60 times a second while a capture adds a line now and then
// draws a few lines a refresh instead of the whole frame.
class FrameRenderer {
 public:
  // Brings `frame` up to what the card shows. The frame must be the one
  // this renderer drew last (or any frame, the first time).
  void Render(const vga::VgaCard& card, Frame& frame);

 private:
  struct LineSource {
    std::uint32_t address = 0;
    int pan = 0;
  };
  bool valid_ = false;  // the frame shows lines_ and cells_ in colours_
  std::array<Rgb, kPixelValues> colours_{};
  std::vector<LineSource> lines_;
  std::vector<std::uint32_t> cells_;  // each line's display memory, line after line
  int cells_per_line_ = 0;
};

}  // namespace orvex::display
