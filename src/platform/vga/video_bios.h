// The card's video BIOS (int 10h), the services the station and the
// graphics kernel call: AH = 00h set mode (03h text, 10h 640 x 350 x 16,
// 12h 640 x 480 x 16 on VGA; bit 7 of AL keeps display memory), 0Fh current
// mode, 10h palette (AL = 00h palette register BL <- BH, 01h overscan,
// 07h read palette register, 10h DAC register), 12h BL = 10h EGA
// information, 1Ah display combination (VGA only). Other calls leave the
// registers as they are, as an absent service does.
#pragma once

#include <cstdint>

#include "platform/pc/machine.h"

namespace orvex::vga {

class VgaCard;

// The BIOS data area byte that holds the current video mode.
inline constexpr std::uint32_t kBiosVideoModeAddress = 0x449;

void VideoBios(VgaCard& card, pc::CpuRegisters& regs);
// AH = 00h: loads the mode's registers; false for a mode the card lacks.
bool SetVideoMode(VgaCard& card, std::uint8_t mode);
// The EGA information memory code: 0 = 64 KB ... 3 = 256 KB.
std::uint8_t MemoryCode(unsigned memory_kb);

}  // namespace orvex::vga
