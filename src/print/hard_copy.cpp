#include "print/hard_copy.h"

#include <cmath>
#include <span>
#include <vector>

#include "platform/graph/graph.h"
#include "print/dot_band.h"
#include "print/escp.h"
#include "print/print_state.h"
#include "screen/display_window.h"
#include "screen/fast_pixels.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

// The shrinking stage's accumulator counts 256ths of a source row.
constexpr std::uint16_t kWholeRow = 256;
constexpr std::uint8_t kBytesPerColumn = 3;
constexpr int kNoInkColour = 0;
constexpr int kInvertedNoInkColour = 15;

// An Esc waiting among the keys; other keys are dropped.
bool EscTyped() {
  return KeyPressed() && ReadKeyCode() == kKeyEsc;
}

// Shrinks the picture in place by PrintAspect: of every source row either
// a copy at the next destination row, or a blend into the last one. Rows
// from end_row on are filled with a colour that prints no ink.
void ShrinkPage(std::uint16_t first_row, std::uint16_t end_row, std::uint16_t column_max,
                bool InvertPrint) {
  SetDisplayOrigin(ImageLeft, ImageTop);
  DrawKeyMenu(0, 0, kHardCopyMenu);
  bool abort = false;
  std::uint16_t dst = first_row;
  std::uint16_t src = first_row;
  const auto step = static_cast<std::uint16_t>(std::lround(PrintAspect * kWholeRow));
  std::uint16_t acc = kWholeRow;
  std::vector<std::uint8_t> block(graph::ImageSize(ImageLeft, 0, column_max, 0));
  PixelRow row;
  do {
    acc = static_cast<std::uint16_t>(acc + step);
    if (acc > kWholeRow) {
      acc = static_cast<std::uint16_t>(acc - kWholeRow);
      graph::GetImage(ImageLeft, src, column_max, src, block.data());
      graph::PutImage(ImageLeft, dst, block.data(), graph::PutOp::kCopy);
      ++dst;
      ++src;
    } else {
      ReadPixelRow(ImageLeft, src, column_max, row);
      for (std::uint16_t x = ImageLeft; x <= column_max; ++x)
        BlendPixel(x, static_cast<std::uint16_t>(dst - 1), row.pixels[x - ImageLeft]);
      ++src;
    }
    if (EscTyped()) abort = true;
  } while (dst < end_row && !abort);

  // A picture that fills the page to its last row leaves nothing to fill.
  const int last_row = graph::GetMaxY();
  if (end_row > last_row) return;
  if (InvertPrint) {
    graph::SetFillStyle(graph::FillPattern::kSolid, kInvertedNoInkColour);
  } else {
    graph::SetFillStyle(graph::FillPattern::kEmpty, kNoInkColour);
  }
  graph::Bar(ImageLeft, end_row, column_max, last_row);
}

// The three passes of a band; the first write that fails ends it.
std::uint16_t PrintBand(const BandBuffer& band, std::uint16_t column_max) {
  const std::uint8_t columns_low = static_cast<std::uint8_t>((column_max + 1) & 0xFF);
  const std::uint8_t columns_high = static_cast<std::uint8_t>((column_max + 1) >> 8);
  for (int k = 0; k < kPassesPerBand; ++k) {
    std::uint16_t status = PrinterChannel.Write(escp::kGraphicsLine);
    if (status == 0) status = PrinterChannel.Write(std::span(&columns_low, 1));
    if (status == 0) status = PrinterChannel.Write(std::span(&columns_high, 1));
    for (std::uint16_t c = 0; c <= column_max && status == 0; ++c)
      status = PrinterChannel.Write(
          std::span(&band[std::size_t{c} * kBytesPerColumn + static_cast<std::size_t>(k)], 1));
    if (status == 0) status = PrinterChannel.Write(escp::kLineEnd);
    if (status != 0) return status;
  }
  return 0;
}

std::uint16_t PrintBands(std::uint16_t band_row, std::uint16_t end_row, std::uint16_t column_max,
                         bool Dither, bool InvertPrint) {
  BandBuffer band;
  bool abort = false;
  do {
    BuildBand(band_row, column_max, Dither, InvertPrint, band);
    if (const std::uint16_t status = PrintBand(band, column_max); status != 0) return status;
    band_row = static_cast<std::uint16_t>(band_row + kBandRows);
    if (EscTyped()) abort = true;
  } while (band_row < end_row && !abort);
  return 0;
}

}  // namespace

bool HardCopy(std::uint16_t first_row, std::uint16_t lines, bool Dither, bool InvertPrint) {
  const auto end_row = static_cast<std::uint16_t>(ImageTop + std::lround(lines * PrintAspect));
  const std::uint16_t band_row = first_row;
  const auto column_max = static_cast<std::uint16_t>(graph::GetMaxX());
  PageOverwritten = true;

  ShrinkPage(first_row, end_row, column_max, InvertPrint);

  std::uint16_t status = PrinterChannel.Write(escp::kUnidirectionalOn);
  if (status == 0) status = PrinterChannel.Write(escp::kSetBandLineSpacing);
  // An Esc of the shrinking stage only cut that stage short: printing
  // starts all the same.
  if (status == 0) status = PrintBands(band_row, end_row, column_max, Dither, InvertPrint);
  // On a print queue the hard copy is one job, handed over now, whatever
  // became of it.
  const std::uint16_t ended = PrinterChannel.EndJob();
  if (status == 0) status = ended;
  return status != 0;
}

}  // namespace orvex
