// Port numbers and register indexes of the EGA/VGA card, shared by the card
// model, its BIOS, the graphics kernel and the tests that program the card as
// the station does.
#pragma once

#include <cstdint>

#include "platform/pc/io_bus.h"

namespace orvex::vga {

// I/O ports (colour addressing: the CRT controller at 3D4h).
inline constexpr pc::Port kAttributePort = 0x3C0;      // index/data, by the flip-flop
inline constexpr pc::Port kAttributeReadPort = 0x3C1;  // data at the current index
inline constexpr pc::Port kMiscOutputWrite = 0x3C2;    // write; read: input status 0
inline constexpr pc::Port kSequencerIndex = 0x3C4;
inline constexpr pc::Port kSequencerData = 0x3C5;
inline constexpr pc::Port kDacPixelMask = 0x3C6;
inline constexpr pc::Port kDacReadIndex = 0x3C7;  // write; read: DAC state
inline constexpr pc::Port kDacWriteIndex = 0x3C8;
inline constexpr pc::Port kDacData = 0x3C9;
inline constexpr pc::Port kMiscOutputRead = 0x3CC;
inline constexpr pc::Port kGraphicsIndex = 0x3CE;
inline constexpr pc::Port kGraphicsData = 0x3CF;
inline constexpr pc::Port kCrtcIndex = 0x3D4;
inline constexpr pc::Port kCrtcData = 0x3D5;
inline constexpr pc::Port kInputStatus1 = 0x3DA;  // read; write: feature control

inline constexpr pc::Port kFirstCardPort = 0x3C0;
inline constexpr pc::Port kLastCardPort = 0x3CF;

// Display memory window of the 16-colour modes.
inline constexpr std::uint32_t kDisplayMemoryFirst = 0xA0000;
inline constexpr std::uint32_t kDisplayMemoryLast = 0xAFFFF;
inline constexpr std::uint16_t kDisplaySegment = 0xA000;

// Sequencer registers.
namespace seq {
inline constexpr std::uint8_t kReset = 0x00;
inline constexpr std::uint8_t kClockingMode = 0x01;
inline constexpr std::uint8_t kMapMask = 0x02;
inline constexpr std::uint8_t kCharacterMapSelect = 0x03;
inline constexpr std::uint8_t kMemoryMode = 0x04;
inline constexpr int kCount = 5;
}  // namespace seq

// CRT controller registers.
namespace crtc {
inline constexpr std::uint8_t kHorizontalDisplayEnd = 0x01;
inline constexpr std::uint8_t kOverflow = 0x07;
inline constexpr std::uint8_t kPresetRowScan = 0x08;
inline constexpr std::uint8_t kMaximumScanLine = 0x09;
inline constexpr std::uint8_t kStartAddressHigh = 0x0C;
inline constexpr std::uint8_t kStartAddressLow = 0x0D;
inline constexpr std::uint8_t kVerticalRetraceEnd = 0x11;
inline constexpr std::uint8_t kVerticalDisplayEnd = 0x12;
inline constexpr std::uint8_t kOffset = 0x13;
inline constexpr std::uint8_t kLineCompare = 0x18;
inline constexpr int kCount = 0x19;

// Overflow bits: bit 8 of the line compare and of the vertical display end
// (and bit 9 of the latter on VGA).
inline constexpr std::uint8_t kOverflowVerticalDisplayEnd8 = 0x02;
inline constexpr std::uint8_t kOverflowLineCompare8 = 0x10;
inline constexpr std::uint8_t kOverflowVerticalDisplayEnd9 = 0x40;
// Maximum scan line bit 6: bit 9 of the line compare (VGA only).
inline constexpr std::uint8_t kMaxScanLineCompare9 = 0x40;
// Vertical retrace end bit 7 (VGA): registers 0 to 7 are write-protected,
// except the line compare bit of the overflow register.
inline constexpr std::uint8_t kProtectRegisters0To7 = 0x80;
}  // namespace crtc

// Graphics controller registers.
namespace gc {
inline constexpr std::uint8_t kSetReset = 0x00;
inline constexpr std::uint8_t kEnableSetReset = 0x01;
inline constexpr std::uint8_t kColourCompare = 0x02;
inline constexpr std::uint8_t kDataRotate = 0x03;
inline constexpr std::uint8_t kReadMapSelect = 0x04;
inline constexpr std::uint8_t kMode = 0x05;
inline constexpr std::uint8_t kMiscellaneous = 0x06;
inline constexpr std::uint8_t kColourDontCare = 0x07;
inline constexpr std::uint8_t kBitMask = 0x08;
inline constexpr int kCount = 9;

// Data rotate: bits 0-2 rotate count, bits 3-4 the function.
inline constexpr std::uint8_t kRotateCountMask = 0x07;
inline constexpr std::uint8_t kFunctionCopy = 0x00;
inline constexpr std::uint8_t kFunctionAnd = 0x08;
inline constexpr std::uint8_t kFunctionOr = 0x10;
inline constexpr std::uint8_t kFunctionXor = 0x18;
inline constexpr std::uint8_t kFunctionMask = 0x18;
// Mode: bits 0-1 write mode, bit 3 read mode.
inline constexpr std::uint8_t kWriteModeMask = 0x03;
inline constexpr std::uint8_t kReadModeCompare = 0x08;
// Miscellaneous: bit 0 graphics, bits 2-3 the memory map.
inline constexpr std::uint8_t kMiscGraphics = 0x01;
inline constexpr std::uint8_t kMiscMemoryMapMask = 0x0C;
inline constexpr int kMiscMemoryMapShift = 2;
}  // namespace gc

// Attribute controller registers.
namespace ac {
inline constexpr std::uint8_t kPaletteCount = 16;
inline constexpr std::uint8_t kModeControl = 0x10;
inline constexpr std::uint8_t kOverscan = 0x11;
inline constexpr std::uint8_t kColourPlaneEnable = 0x12;
inline constexpr std::uint8_t kHorizontalPanning = 0x13;
inline constexpr std::uint8_t kColourSelect = 0x14;
inline constexpr int kCount = 0x15;

// Index port bits: register number, and the palette address source that
// turns the display on (clear: the CPU owns the palette, the screen is blank).
inline constexpr std::uint8_t kIndexMask = 0x1F;
inline constexpr std::uint8_t kPaletteAddressSource = 0x20;
// Mode control bits.
inline constexpr std::uint8_t kModeGraphics = 0x01;
inline constexpr std::uint8_t kModePanningCompatibility = 0x20;  // VGA: split does not pan
inline constexpr std::uint8_t kModeP54Select = 0x80;
}  // namespace ac

// Input status 1 bits.
inline constexpr std::uint8_t kStatusDisplayDisabled = 0x01;
inline constexpr std::uint8_t kStatusVerticalRetrace = 0x08;

// BIOS video modes the card knows.
inline constexpr std::uint8_t kModeText80x25 = 0x03;
inline constexpr std::uint8_t kModeEga640x350 = 0x10;
inline constexpr std::uint8_t kModeVga640x480 = 0x12;

}  // namespace orvex::vga
