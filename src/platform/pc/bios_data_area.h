// The BIOS data area, segment 0040h (linear 0x400..0x4FF): the values the
// station reads or writes there, with the layout of an AT BIOS.
//
// Modelled: the serial port table, the equipment word, the keyboard flags
// (0040:0017, Num Lock = bit 0x20) and the keyboard buffer with its head,
// tail and bounds, the text-mode values (mode 3, 80 columns, 25 rows), the
// CRT controller port 3D4h at 0040:0063, the 32-bit timer tick count at
// 0040:006C and the midnight flag at 0040:0070. The rest of the area is plain
// memory that reads 0.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/memory_device.h"

namespace orvex::pc {

class Machine;

namespace bda {
inline constexpr std::uint16_t kSegment = 0x0040;
inline constexpr std::uint32_t kFirst = 0x400;
inline constexpr std::uint32_t kLast = 0x4FF;
// Offsets within the segment.
inline constexpr std::uint16_t kComPorts = 0x00;  // four words
inline constexpr std::uint16_t kEquipment = 0x10;
inline constexpr std::uint16_t kKeyboardFlags = 0x17;
inline constexpr std::uint16_t kKeyboardFlags2 = 0x18;
inline constexpr std::uint16_t kKeyboardHead = 0x1A;
inline constexpr std::uint16_t kKeyboardTail = 0x1C;
inline constexpr std::uint16_t kKeyboardBuffer = 0x1E;
inline constexpr std::uint16_t kKeyboardBufferEnd = 0x3E;
inline constexpr std::uint16_t kVideoMode = 0x49;
inline constexpr std::uint16_t kColumns = 0x4A;
inline constexpr std::uint16_t kCrtcPort = 0x63;
inline constexpr std::uint16_t kTickCount = 0x6C;
inline constexpr std::uint16_t kMidnightFlag = 0x70;
inline constexpr std::uint16_t kBufferStartPointer = 0x80;
inline constexpr std::uint16_t kBufferEndPointer = 0x82;
inline constexpr std::uint16_t kRowsMinusOne = 0x84;
inline constexpr std::uint16_t kKeyboardStatus3 = 0x96;
// Keyboard flags (0040:0017).
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;
// Keyboard flags 2 (0040:0018): the lock keys held down.
inline constexpr std::uint8_t kScrollLockHeld = 0x10;
inline constexpr std::uint8_t kNumLockHeld = 0x20;
inline constexpr std::uint8_t kCapsLockHeld = 0x40;
// Keyboard status 3 (0040:0096).
inline constexpr std::uint8_t kLastWasE0 = 0x02;
// The timer ticks of one day: 18 * 65536 + 176.
inline constexpr std::uint32_t kTicksPerDay = 1573040;
inline constexpr std::uint16_t kColourCrtcPort = 0x3D4;
}  // namespace bda

class BiosDataArea : public MemoryDevice {
 public:
  explicit BiosDataArea(Machine& machine);

  std::uint8_t ReadByte(std::uint32_t linear) override { return bytes_[linear - bda::kFirst]; }
  void WriteByte(std::uint32_t linear, std::uint8_t value) override {
    bytes_[linear - bda::kFirst] = value;
  }

  // Offsets wrap within the area.
  std::uint8_t Byte(std::uint16_t offset) const { return bytes_[offset & kOffsetMask]; }
  void SetByte(std::uint16_t offset, std::uint8_t value) { bytes_[offset & kOffsetMask] = value; }
  std::uint16_t Word(std::uint16_t offset) const;
  void SetWord(std::uint16_t offset, std::uint16_t value);

  std::uint32_t tick_count() const;
  void set_tick_count(std::uint32_t ticks);
  std::uint8_t midnight_flag() const { return bytes_[bda::kMidnightFlag]; }
  void set_midnight_flag(std::uint8_t flag) { bytes_[bda::kMidnightFlag] = flag; }
  std::uint8_t keyboard_flags() const { return bytes_[bda::kKeyboardFlags]; }
  void set_keyboard_flags(std::uint8_t flags) { bytes_[bda::kKeyboardFlags] = flags; }

  // The BIOS keyboard buffer: words of (scan code << 8 | character).
  bool KeyBufferEmpty() const;
  // False (and the key dropped) when the buffer is full, as the BIOS beeps.
  bool PushKey(std::uint16_t key);
  std::uint16_t PeekKey() const;  // 0 when empty
  std::uint16_t PopKey();         // 0 when empty
  bool KeyBufferHolds(std::uint16_t key) const;

  // The tick count the BIOS would have counted since midnight at `seconds`
  // past midnight.
  static std::uint32_t TicksAtSecondOfDay(double seconds);

 private:
  static constexpr std::uint16_t kOffsetMask = 0xFF;
  struct KeyBuffer {
    std::uint16_t start, end, head, tail;  // offsets; end exclusive
    std::uint16_t Next(std::uint16_t at) const;
  };
  KeyBuffer Buffer() const;

  std::array<std::uint8_t, bda::kLast - bda::kFirst + 1> bytes_{};
};

}  // namespace orvex::pc
