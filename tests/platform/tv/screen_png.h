// A picture of the text screen: each cell drawn with the PC's 8 x 8 font,
// rows doubled (8 x 16 cells, as a VGA text mode looks), in the sixteen
// text colours; written into the test output directory so that a person
// can look at what a test saw.
#pragma once

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/display/frame.h"
#include "platform/display/png_snapshot.h"
#include "platform/graph/font8x8.h"
#include "platform/tv/headless_terminal.h"

namespace orvex::tv::test {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

inline display::Frame ScreenFrame(const HeadlessTerminal& term) {
  static constexpr std::array<display::Rgb, 16> kColours = {{
      {0, 0, 0},
      {0, 0, 170},
      {0, 170, 0},
      {0, 170, 170},
      {170, 0, 0},
      {170, 0, 170},
      {170, 85, 0},
      {170, 170, 170},
      {85, 85, 85},
      {85, 85, 255},
      {85, 255, 85},
      {85, 255, 255},
      {255, 85, 85},
      {255, 85, 255},
      {255, 255, 85},
      {255, 255, 255},
  }};
  const ScreenBuffer& cells = term.cells();
  display::Frame frame;
  frame.Resize(cells.width() * kCellWidth, cells.height() * kCellHeight);
  for (int cy = 0; cy < cells.height(); ++cy) {
    for (int cx = 0; cx < cells.width(); ++cx) {
      const Cell cell = cells.At(cx, cy);
      const graph::Glyph& glyph = graph::kFont8x8[cell.ch];
      const display::Rgb fg = kColours[cell.attr & 0x0F];
      const display::Rgb bg = kColours[(cell.attr >> 4) & 0x07];
      for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(y / 2)];
        for (int x = 0; x < kCellWidth; ++x)
          frame.At(cx * kCellWidth + x, cy * kCellHeight + y) = (bits & (0x80 >> x)) != 0 ? fg : bg;
      }
    }
  }
  return frame;
}

// Writes <test output>/tv/<name>.png; the path, or "" when it failed.
inline std::string WriteScreenPng(const HeadlessTerminal& term, std::string_view name) {
#ifdef ORVEX_TEST_OUTPUT_DIR
  const std::filesystem::path dir = std::filesystem::path(ORVEX_TEST_OUTPUT_DIR) / "tv";
#else
  const std::filesystem::path dir = "test-output/tv";
#endif
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const std::string path = (dir / (std::string(name) + ".png")).string();
  return display::WritePngSnapshot(ScreenFrame(term), path).ok ? path : std::string();
}

}  // namespace orvex::tv::test
