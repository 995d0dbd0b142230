// Palette registers through the attribute controller and DAC registers
// through their ports, as the driver programs them.
#include "platform/graph/graph.h"
#include "platform/graph/kernel_state.h"
#include "platform/pc/ports.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

constexpr int kPaletteRegisters = 16;
constexpr int kEgaColours = 64;
constexpr int kDacComponentBits = 0x3F;

}  // namespace

void SetPalette(int index, int value) {
  if (!RequireGraphics()) return;
  if (index < 0 || index >= kPaletteRegisters || value < 0 || value >= kEgaColours)
    return SetResult(grError);
  // Reading the input status puts the flip-flop at the index; with the
  // palette address source clear the palette takes the value, then the
  // display is switched on again. The flip-flop is left after that index,
  // as every writer of the attribute controller resets it first.
  pc::inb(vga::kInputStatus1);
  pc::outb(vga::kAttributePort, static_cast<std::uint8_t>(index));
  pc::outb(vga::kAttributePort, static_cast<std::uint8_t>(value));
  pc::outb(vga::kAttributePort, vga::ac::kPaletteAddressSource);
}

void SetRgbPalette(int index, int red, int green, int blue) {
  if (!RequireGraphics()) return;
  if (index < 0 || index > 0xFF) return SetResult(grError);
  pc::outb(vga::kDacWriteIndex, static_cast<std::uint8_t>(index));
  pc::outb(vga::kDacData, static_cast<std::uint8_t>(red & kDacComponentBits));
  pc::outb(vga::kDacData, static_cast<std::uint8_t>(green & kDacComponentBits));
  pc::outb(vga::kDacData, static_cast<std::uint8_t>(blue & kDacComponentBits));
}

}  // namespace orvex::graph
