/*
 * Carries out int 10h calls by writing the card's register blocks directly instead of going
 * through its ports. The dispatcher picks a service by AH and exchanges its arguments and results
 * through the 16-bit CPU registers, whose halves the small helpers split and set. A mode set looks
 * up one constant table, loads each register block from it, and then brings the DAC, the display
 * memory and the recorded mode number into line. Services that differ between EGA and VGA test the
 * card's kind at the point of the call.
 */
#include "platform/vga/video_bios.h"

#include <array>

#include "platform/vga/registers.h"
#include "platform/vga/vga_card.h"

namespace orvex::vga {
namespace {

// The complete register state of one mode. Each array is sized by its block's register count and
// handed whole to that block's Load. An initializer with too few values still compiles and leaves
// the last registers at 0, so count the entries when editing.
struct ModeTable {
  std::uint8_t misc_output;
  std::array<std::uint8_t, seq::kCount> sequencer;
  std::array<std::uint8_t, crtc::kCount> crtc;
  std::array<std::uint8_t, gc::kCount> graphics;
  std::array<std::uint8_t, ac::kCount> attribute;
};

// These shared arrays are named by several mode tables, so a change here reaches both cards.
constexpr std::array<std::uint8_t, gc::kCount> kGraphicsPlanar = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                                  0x00, 0x05, 0x0F, 0xFF};
constexpr std::array<std::uint8_t, gc::kCount> kGraphicsText = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                                0x10, 0x0E, 0x00, 0xFF};
constexpr std::array<std::uint8_t, ac::kCount> kAttributePlanar = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00};
constexpr std::array<std::uint8_t, ac::kCount> kAttributeText = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
constexpr std::array<std::uint8_t, seq::kCount> kSequencerPlanar = {0x03, 0x01, 0x0F, 0x00, 0x06};
constexpr std::array<std::uint8_t, seq::kCount> kSequencerText = {0x03, 0x00, 0x03, 0x00, 0x02};

// The registers of the standard modes: 480 lines on VGA, 350 lines on both.
constexpr ModeTable kVga640x480{
    0xE3,
    kSequencerPlanar,
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
    kGraphicsPlanar,
    kAttributePlanar};
constexpr ModeTable kVga640x350{
    0xA3,
    kSequencerPlanar,
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
    kGraphicsPlanar,
    kAttributePlanar};
// Differs from the VGA table of the same mode in the miscellaneous output and CRT controller
// values only; the other three blocks are shared.
constexpr ModeTable kEga640x350{
    0xA7,
    kSequencerPlanar,
    {0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00, 0x6C, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5F, 0x0A, 0xE3, 0xFF},
    kGraphicsPlanar,
    kAttributePlanar};
constexpr ModeTable kVgaText{
    0x67,
    kSequencerText,
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    kGraphicsText,
    kAttributeText};
constexpr ModeTable kEgaText{
    0xA7,
    kSequencerText,
    {0x5B, 0x4F, 0x53, 0x37, 0x51, 0x5B, 0x6C, 0x1F, 0x00, 0x0D, 0x0B, 0x0C, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5E, 0x0A, 0xA3, 0xFF},
    kGraphicsText,
    kAttributeText};

constexpr std::uint8_t kNoClearBit = 0x80;
// Get mode reports this for all three modes: the graphics modes also hold 80 characters of 8
// pixels in 640.
constexpr std::uint8_t kTextColumns = 80;

// Function numbers (AH) and subfunctions.
constexpr std::uint8_t kSetMode = 0x00;
constexpr std::uint8_t kPalette = 0x10;
constexpr std::uint8_t kAlternateSelect = 0x12;
constexpr std::uint8_t kDisplayCombination = 0x1A;
constexpr std::uint8_t kGetMode = 0x0F;
constexpr std::uint8_t kSetPaletteRegister = 0x00;
constexpr std::uint8_t kSetOverscan = 0x01;
constexpr std::uint8_t kReadPaletteRegister = 0x07;
constexpr std::uint8_t kSetDacRegister = 0x10;
// Compared with BL, so it does not clash with the DAC subfunction of the same value, which is
// compared with AL.
constexpr std::uint8_t kEgaInformation = 0x10;
constexpr std::uint8_t kReadCombination = 0x00;
// EGA information: colour monitor, no feature bits, switches of an EGA on an
// enhanced colour display.
constexpr std::uint8_t kColourMonitor = 0x00;
constexpr std::uint8_t kEnhancedDisplaySwitches = 0x09;
// Display combination code of a VGA with an analogue colour monitor.
constexpr std::uint8_t kVgaColourCombination = 0x08;

// The 64 colours of the EGA (rgbRGB: bits 0-2 two thirds, bits 3-5 one
// third of blue, green and red) on the DAC's 6-bit scale.
DacEntry EgaColour(int value) {
  // Each component ends up as 0, 21, 42 or 63. Value 14h has bits 2 and 4 set: red 42, green 21,
  // blue 0, which is brown. Value 3Fh gives 63 three times, the top of the 6-bit scale.
  const auto level = [value](int high_bit, int low_bit) {
    return static_cast<std::uint8_t>(((value >> high_bit) & 1) * 42 +
                                     ((value >> low_bit) & 1) * 21);
  };
  return DacEntry{level(2, 5), level(1, 4), level(0, 3)};
}

// Expects the mode number with bit 7 already stripped. Null means the card has no such mode, as
// for 640 x 480 on an EGA.
const ModeTable* TableFor(const VgaCard& card, std::uint8_t mode) {
  const bool vga = card.is_vga();
  switch (mode) {
    case kModeText80x25:
      return vga ? &kVgaText : &kEgaText;
    case kModeEga640x350:
      return vga ? &kVga640x350 : &kEga640x350;
    case kModeVga640x480:
      return vga ? &kVga640x480 : nullptr;
    default:
      return nullptr;
  }
}

std::uint8_t High(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
std::uint8_t Low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}
void SetLow(std::uint16_t& word, std::uint8_t value) {
  word = static_cast<std::uint16_t>((word & 0xFF00) | value);
}
// Keeps the other half of the word: 1234h with value 56h becomes 5634h.
void SetHigh(std::uint16_t& word, std::uint8_t value) {
  word = static_cast<std::uint16_t>((word & 0x00FF) | (value << 8));
}

void PaletteService(VgaCard& card, pc::CpuRegisters& regs) {
  switch (Low(regs.ax)) {
    case kSetPaletteRegister:
      // The palette shares its register block with others such as overscan; the limit keeps a
      // large BL from changing those.
      if (Low(regs.bx) < ac::kPaletteCount)
        card.attribute().BiosSetRegister(Low(regs.bx), High(regs.bx));
      break;
    case kSetOverscan:
      card.attribute().BiosSetRegister(ac::kOverscan, High(regs.bx));
      break;
    case kReadPaletteRegister:
      // An EGA's palette registers cannot be read back, so there BH keeps the caller's value.
      if (card.is_vga() && Low(regs.bx) < ac::kPaletteCount)
        SetHigh(regs.bx, card.attribute().Register(Low(regs.bx)));
      break;
    case kSetDacRegister:
      if (card.is_vga())
        card.dac().SetEntry(regs.bx, DacEntry{High(regs.dx), High(regs.cx), Low(regs.cx)});
      break;
    default:
      break;
  }
}

}  // namespace

// 64 KB gives 0 and 128 KB gives 1. The size must be at least one step, since the unsigned
// subtraction would wrap below that.
std::uint8_t MemoryCode(unsigned memory_kb) {
  return static_cast<std::uint8_t>(memory_kb / kMemoryStepKb - 1);
}

// The table is looked up before anything is written, so a refused mode leaves the card and the
// BIOS data area unchanged.
bool SetVideoMode(VgaCard& card, std::uint8_t mode) {
  const std::uint8_t number = mode & static_cast<std::uint8_t>(~kNoClearBit);
  const ModeTable* table = TableFor(card, number);
  if (!table) return false;
  card.set_misc_output(table->misc_output);
  card.sequencer().Load(table->sequencer);
  card.crtc().Load(table->crtc);
  card.graphics().Load(table->graphics);
  card.attribute().Load(table->attribute);
  // Makes DAC entry n show EGA colour n, which is what the palette registers select. Colours a
  // program had set in entries 0 to 63 are lost at each mode set; higher entries are not touched
  // here.
  if (card.is_vga())
    for (int i = 0; i < 64; ++i)
      card.dac().SetEntry(i, EgaColour(i));
  // Tests the caller's original value, as number has lost bit 7: 92h selects mode 12h and keeps
  // the picture.
  if (!(mode & kNoClearBit)) card.memory().Clear();
  // The mode is kept in two places, one for AH = 0Fh and one for programs that read the BIOS data
  // area; both get the number without bit 7.
  card.set_video_mode(number);
  card.machine().WriteMemory(kBiosVideoModeAddress, number);
  return true;
}

void VideoBios(VgaCard& card, pc::CpuRegisters& regs) {
  switch (High(regs.ax)) {
    case kSetMode:
      // The result is dropped, so a caller learns of a refused mode only by asking for the current
      // one.
      SetVideoMode(card, Low(regs.ax));
      break;
    case kGetMode:
      // In mode 12h AX becomes 5012h: 80 columns in AH, the mode in AL. BH = 0 is the active page.
      regs.ax = static_cast<std::uint16_t>((kTextColumns << 8) | card.video_mode());
      SetHigh(regs.bx, 0);
      break;
    case kPalette:
      PaletteService(card, regs);
      break;
    case kAlternateSelect:
      if (Low(regs.bx) == kEgaInformation) {
        // A 256 KB card returns BX = 0003h. BL no longer holding 10h tells the caller that the
        // service exists.
        regs.bx = static_cast<std::uint16_t>((kColourMonitor << 8) | MemoryCode(card.memory_kb()));
        regs.cx = kEnhancedDisplaySwitches;
      }
      break;
    case kDisplayCombination:
      if (card.is_vga() && Low(regs.ax) == kReadCombination) {
        // AL = 1Ah is the sign of a supported call; on an EGA AL stays 00h, and callers use that
        // to tell the cards apart.
        SetLow(regs.ax, kDisplayCombination);
        regs.bx = kVgaColourCombination;
      }
      break;
    default:
      break;
  }
}

}  // namespace orvex::vga
