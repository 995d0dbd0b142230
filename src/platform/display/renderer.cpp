/*
 * Draws the card's graphics planes as RGB lines, skipping lines that match what was drawn before.
 * Render settles the size and the sixteen output colours, works out each line's start address and
 * panning, compares the line's memory cells with the copy kept from the last call, and passes the
 * lines that differ to RenderLine. That copy describes one frame, so a renderer has to stay with
 * the frame it drew. A blank picture invalidates the copy, and the next visible one is then drawn
 * in full.
 */
#include "platform/display/renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/vga/registers.h"

namespace orvex::display {
namespace {

constexpr int kPixelsPerByte = 8;
constexpr int kMaxWidth = 1024;
constexpr int kMaxHeight = 1024;
// What the monitor shows with no picture signal.
constexpr int kBlankWidth = 640;
constexpr int kBlankHeight = 480;
constexpr std::uint8_t kPanningBits = 0x07;
constexpr std::uint8_t kPixelValueBits = 0x0F;
constexpr std::uint32_t kAddressCounterMask = 0xFFFF;  // 16-bit address counter
// The EGA monitor's two intensities per primary colour.
constexpr std::uint8_t kEgaPrimary = 0xAA;
constexpr std::uint8_t kEgaSecondary = 0x55;

// For each plane byte: its eight bits as the lowest bit of eight 4-bit
// pixel values, leftmost pixel in the lowest nibble.
const std::array<std::uint32_t, 256> kSpread = [] {
  // Bit 7 is the leftmost pixel and lands in nibble 0, so byte 81h becomes 10000001h.
  std::array<std::uint32_t, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte)
    for (int i = 0; i < kPixelsPerByte; ++i)
      if (byte & (0x80u >> i)) table[byte] |= 1u << (4 * i);
  return table;
}();

// Widens a 6-bit DAC level to 8 bits by repeating its top two bits at the bottom. Both ends of the
// range are kept: 0 stays 0 and 63 becomes 252 + 3 = 255, where a plain shift would stop at 252.
std::uint8_t SixToEight(std::uint8_t value) {
  return static_cast<std::uint8_t>((value << 2) | (value >> 4));
}

// The two intensities add up to FFh, so a level cannot overflow. Value 14h has bits 4 and 2 set:
// red gets AAh, green 55h and blue 0, which is brown.
Rgb EgaMonitorColour(std::uint8_t value) {
  const auto level = [value](int primary_bit, int secondary_bit) {
    return static_cast<std::uint8_t>(((value >> primary_bit) & 1) * kEgaPrimary +
                                     ((value >> secondary_bit) & 1) * kEgaSecondary);
  };
  return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

// The palette gives the low six bits and colour select bits 2 and 3 become index bits 6 and 7.
// With P54 select on, colour select bits 0 and 1 also replace index bits 4 and 5. Palette 3Fh with
// colour select 05h gives 7Fh, or 5Fh with P54 select on.
std::uint8_t DacIndex(std::uint8_t palette_value, std::uint8_t mode_control,
                      std::uint8_t colour_select) {
  std::uint8_t index = palette_value & 0x3F;
  if (mode_control & vga::ac::kModeP54Select)
    index = static_cast<std::uint8_t>((index & 0x0F) | ((colour_select & 0x03) << 4));
  return static_cast<std::uint8_t>(index | ((colour_select & 0x0C) << 4));
}

// The graphics controller and the attribute controller each have a graphics bit, and both must be
// set; a card with just one of them set counts as blank.
bool ShowsPicture(const vga::VgaCard& card) {
  return card.kind() != vga::CardKind::kNone && card.attribute().display_enabled() &&
         card.graphics().graphics() &&
         (card.attribute().Register(vga::ac::kModeControl) & vga::ac::kModeGraphics);
}

// One scan line: `width` pixels from display address `address`, moved left
// by `pan` pixels, through `colours`.
void RenderLine(const vga::DisplayMemory& memory, std::uint32_t address, int pan, int width,
                const std::array<Rgb, kPixelValues>& colours, Rgb* out) {
  std::array<std::uint8_t, kMaxWidth + 2 * kPixelsPerByte> values;
  // Rounded up to whole bytes, which can write a little past the last pixel shown. At width 1024
  // and pan 7 this is 129 bytes or 1032 values, within the 1040 of the buffer.
  const int bytes = (width + pan + kPixelsPerByte - 1) / kPixelsPerByte;
  for (int j = 0; j < bytes; ++j) {
    const std::uint32_t cell =
        memory.Cell((address + static_cast<std::uint32_t>(j)) & kAddressCounterMask);
    // The cell holds one byte of each plane, plane 0 lowest. Shifting each spread byte by its
    // plane number puts the plane's bit in its place, so each nibble ends up as a complete pixel
    // value.
    const std::uint32_t nibbles = kSpread[cell & 0xFF] | (kSpread[(cell >> 8) & 0xFF] << 1) |
                                  (kSpread[(cell >> 16) & 0xFF] << 2) | (kSpread[cell >> 24] << 3);
    std::uint8_t* v = values.data() + j * kPixelsPerByte;
    for (int i = 0; i < kPixelsPerByte; ++i)
      v[i] = (nibbles >> (4 * i)) & kPixelValueBits;
  }
  const std::uint8_t* first = values.data() + pan;
  for (int x = 0; x < width; ++x)
    out[x] = colours[first[x]];
}

}  // namespace

std::array<Rgb, kPixelValues> OutputColours(const vga::VgaCard& card) {
  const vga::AttributeController& attribute = card.attribute();
  const std::uint8_t plane_enable =
      attribute.Register(vga::ac::kColourPlaneEnable) & kPixelValueBits;
  const std::uint8_t mode_control = attribute.Register(vga::ac::kModeControl);
  const std::uint8_t colour_select = attribute.Register(vga::ac::kColourSelect);
  const std::uint8_t pixel_mask = card.dac().ReadPixelMask();
  std::array<Rgb, kPixelValues> colours{};
  for (std::size_t value = 0; value < colours.size(); ++value) {
    // The plane enable acts before the palette lookup: with mask 07h, pixel value 0Fh takes its
    // colour from palette register 7.
    const std::uint8_t palette =
        attribute.Register(static_cast<std::uint8_t>(value & plane_enable));
    if (!card.is_vga()) {
      colours[value] = EgaMonitorColour(palette);
      continue;
    }
    // The pixel mask acts last, on the finished 8-bit index.
    const vga::DacEntry& entry =
        card.dac().Entry(DacIndex(palette, mode_control, colour_select) & pixel_mask);
    colours[value] = Rgb{SixToEight(entry.red), SixToEight(entry.green), SixToEight(entry.blue)};
  }
  return colours;
}

// A new renderer has no valid copy to compare with, so each line is drawn whatever the frame held
// before.
void RenderFrame(const vga::VgaCard& card, Frame& frame) {
  FrameRenderer().Render(card, frame);
}

void FrameRenderer::Render(const vga::VgaCard& card, Frame& frame) {
  if (!ShowsPicture(card)) {
    const bool has_card = card.kind() != vga::CardKind::kNone;
    const int width = has_card ? std::clamp(static_cast<int>(card.crtc().DisplayedWidthPixels()),
                                            kPixelsPerByte, kMaxWidth)
                               : kBlankWidth;
    const int height =
        has_card ? std::clamp(static_cast<int>(card.crtc().DisplayedLines()), 1, kMaxHeight)
                 : kBlankHeight;
    frame.Resize(width, height);
    // Resize has filled the frame with black, so the kept lines no longer describe it.
    valid_ = false;
    return;
  }
  const vga::CrtController& crtc = card.crtc();
  const int width =
      std::clamp(static_cast<int>(crtc.DisplayedWidthPixels()), kPixelsPerByte, kMaxWidth);
  const int height = std::clamp(static_cast<int>(crtc.DisplayedLines()), 1, kMaxHeight);
  const std::array<Rgb, kPixelValues> colours = OutputColours(card);
  if (!valid_ || frame.width != width || frame.height != height || colours != colours_) {
    if (frame.width != width || frame.height != height) frame.Resize(width, height);
    colours_ = colours;
    // The bytes of a line panned as far as it goes.
    cells_per_line_ = (width + kPanningBits + kPixelsPerByte - 1) / kPixelsPerByte;
    lines_.assign(static_cast<std::size_t>(height), LineSource{});
    cells_.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(cells_per_line_), 0);
  }

  const std::uint32_t pitch = crtc.RowPitchBytes();
  const std::uint32_t start = crtc.StartAddress();
  const int line_compare = crtc.LineCompare();
  const int pan = card.attribute().Register(vga::ac::kHorizontalPanning) & kPanningBits;
  const bool split_pans = !(card.is_vga() && (card.attribute().Register(vga::ac::kModeControl) &
                                              vga::ac::kModePanningCompatibility));
  const vga::DisplayMemory& memory = card.memory();
  for (int line = 0; line < height; ++line) {
    const bool below_split = line > line_compare;
    const std::uint32_t row = below_split ? static_cast<std::uint32_t>(line - line_compare - 1)
                                          : static_cast<std::uint32_t>(line);
    const LineSource source{(below_split ? 0 : start) + row * pitch,
                            below_split && !split_pans ? 0 : pan};
    LineSource& shown = lines_[static_cast<std::size_t>(line)];
    std::uint32_t* cells = cells_.data() + line * cells_per_line_;
    bool same = valid_ && shown.address == source.address && shown.pan == source.pan;
    // Runs to the end even after a difference, because the whole line must be copied for the next
    // call to compare with. At width 640 a line has 81 cells: 80 for the pixels and one more that
    // panning can bring into view.
    for (int j = 0; j < cells_per_line_; ++j) {
      const std::uint32_t cell =
          memory.Cell((source.address + static_cast<std::uint32_t>(j)) & kAddressCounterMask);
      same = same && cells[j] == cell;
      cells[j] = cell;
    }
    if (same) continue;
    shown = source;
    RenderLine(memory, source.address, source.pan, width, colours, frame.Row(line));
  }
  valid_ = true;
}

Frame RenderFrame(const vga::VgaCard& card) {
  Frame frame;
  RenderFrame(card, frame);
  return frame;
}

}  // namespace orvex::display
