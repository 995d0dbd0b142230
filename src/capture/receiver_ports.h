// The ports, registers and values the reception programs on the PC: the
// serial port's UART, timer channel 0 and the interrupt controller.
#pragma once

#include <cstdint>

#include "platform/pc/io_bus.h"

namespace orvex::receiver_ports {

inline constexpr pc::Port kCom1Base = 0x3F8;
inline constexpr pc::Port kCom2Base = 0x2F8;
inline constexpr std::uint8_t kCom1Vector = 0x0C;  // IRQ 4
inline constexpr std::uint8_t kCom2Vector = 0x0B;  // IRQ 3
inline constexpr std::uint8_t kCom1ControllerBit = 0x10;
inline constexpr std::uint8_t kCom2ControllerBit = 0x08;
inline constexpr std::uint8_t kKeyboardControllerBit = 0x02;  // IRQ 1 stays enabled
inline constexpr std::uint8_t kTimerVector = 8;

// UART registers (offsets from the base) and the values written to them.
inline constexpr pc::Port kInterruptEnableRegister = 1;
inline constexpr pc::Port kLineControlRegister = 3;
inline constexpr pc::Port kModemControlRegister = 4;
inline constexpr pc::Port kModemStatusRegister = 6;
inline constexpr std::uint8_t kModemControlReceive = 0x0E;  // RTS, OUT1, OUT2; DTR off
inline constexpr std::uint8_t kModemControlCheck = 0x06;    // RTS, OUT1; no interrupts
inline constexpr std::uint8_t kLineControlReceive = 0x00;
inline constexpr std::uint8_t kModemStatusInterruptOnly = 0x08;
inline constexpr std::uint8_t kNoUartInterrupts = 0x00;
inline constexpr std::uint8_t kDeltaDsr = 0x02;

// Timer channel 0.
inline constexpr pc::Port kTimerChannel0 = 0x40;
inline constexpr pc::Port kTimerControl = 0x43;
inline constexpr std::uint8_t kLatchChannel0 = 0x00;
inline constexpr std::uint8_t kRateGeneratorLowHigh = 0x34;  // mode 2, binary
inline constexpr std::uint8_t kSquareWaveLowHigh = 0x36;     // mode 3, the BIOS's
inline constexpr std::uint8_t kReceiveReloadByte = 0xFF;     // 65535
inline constexpr std::uint8_t kBiosReloadByte = 0x00;        // 65536

// Interrupt controller.
inline constexpr pc::Port kPicCommand = 0x20;
inline constexpr pc::Port kPicMask = 0x21;
inline constexpr std::uint8_t kEndOfInterrupt = 0x20;

// BIOS time at 0040:006C (4 bytes of tick count) and 0040:0070 (midnight flag).
inline constexpr std::uint16_t kBiosSegment = 0x0040;
inline constexpr std::uint16_t kTickCountOffset = 0x006C;
inline constexpr std::uint16_t kMidnightFlagOffset = 0x0070;

}  // namespace orvex::receiver_ports
