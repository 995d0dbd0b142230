/*
 * Keeps the BIOS data area as plain bytes, so that the machine's memory and the methods here work
 * on the same values. The constructor fills in ports, equipment, keyboard pointers, text mode and
 * clock, then maps the area. The keyboard ring lives in those bytes too: PushKey stores at the
 * tail, PopKey takes from the head, and both get their pointers from Buffer, which checks them
 * first.
 */
#include "platform/pc/bios_data_area.h"

#include <time.h>

#include <cmath>

#include "platform/pc/machine.h"

namespace orvex::pc {

namespace {

constexpr std::uint16_t kEquipmentTwoSerialColour = 0x0420;  // 2 COM ports, 80x25 colour
constexpr std::uint8_t kTextMode = 3;
constexpr std::uint16_t kTextColumns = 80;
constexpr std::uint8_t kTextRowsMinusOne = 24;
constexpr double kSecondsPerDay = 86400.0;

double HostSecondOfDay() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t seconds = ts.tv_sec;
  localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

BiosDataArea::BiosDataArea(Machine& machine) {
  SetWord(bda::kComPorts, 0x3F8);
  SetWord(bda::kComPorts + 2, 0x2F8);
  SetWord(bda::kEquipment, kEquipmentTwoSerialColour);
  SetWord(bda::kKeyboardHead, bda::kKeyboardBuffer);
  SetWord(bda::kKeyboardTail, bda::kKeyboardBuffer);
  SetWord(bda::kBufferStartPointer, bda::kKeyboardBuffer);
  SetWord(bda::kBufferEndPointer, bda::kKeyboardBufferEnd);
  SetByte(bda::kVideoMode, kTextMode);
  SetWord(bda::kColumns, kTextColumns);
  SetByte(bda::kRowsMinusOne, kTextRowsMinusOne);
  SetWord(bda::kCrtcPort, bda::kColourCrtcPort);
  set_tick_count(TicksAtSecondOfDay(HostSecondOfDay()));
  // Mapped last, so the area is already filled in when the machine gets hold of it.
  machine.MapMemory(bda::kFirst, bda::kLast, this);
}

// Scales seconds to ticks and rounds down, so noon (43200 s) gives half of kTicksPerDay. The
// limits keep the count within one day, even for a leap second at 23:59:60.
std::uint32_t BiosDataArea::TicksAtSecondOfDay(double seconds) {
  const double ticks = std::floor(seconds * bda::kTicksPerDay / kSecondsPerDay);
  if (ticks <= 0) return 0;
  if (ticks >= bda::kTicksPerDay) return bda::kTicksPerDay - 1;
  return static_cast<std::uint32_t>(ticks);
}

std::uint16_t BiosDataArea::Word(std::uint16_t offset) const {
  return static_cast<std::uint16_t>(Byte(offset) |
                                    (Byte(static_cast<std::uint16_t>(offset + 1)) << 8));
}

void BiosDataArea::SetWord(std::uint16_t offset, std::uint16_t value) {
  SetByte(offset, static_cast<std::uint8_t>(value & 0xFF));
  SetByte(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t BiosDataArea::tick_count() const {
  return Word(bda::kTickCount) | (static_cast<std::uint32_t>(Word(bda::kTickCount + 2)) << 16);
}

void BiosDataArea::set_tick_count(std::uint32_t ticks) {
  SetWord(bda::kTickCount, static_cast<std::uint16_t>(ticks & 0xFFFF));
  SetWord(bda::kTickCount + 2, static_cast<std::uint16_t>(ticks >> 16));
}

// The bounds come from 0040:0080 and 0040:0082, as the AT BIOS reads them. A
// program that damaged the bounds or the head and tail finds an empty
// standard buffer instead of keys read from outside it.
BiosDataArea::KeyBuffer BiosDataArea::Buffer() const {
  KeyBuffer b{Word(bda::kBufferStartPointer), Word(bda::kBufferEndPointer),
              Word(bda::kKeyboardHead), Word(bda::kKeyboardTail)};
  // At least two slots are required, because one always stays free and a single slot could hold no
  // key. The size check keeps key reads inside bytes_.
  const bool bounds_ok = b.start >= bda::kKeyboardBuffer && b.end <= bytes_.size() &&
                         b.start + 4 <= b.end && (b.end - b.start) % 2 == 0;
  if (!bounds_ok) {
    b.start = bda::kKeyboardBuffer;
    b.end = bda::kKeyboardBufferEnd;
  }
  const auto inside = [&b](std::uint16_t at) {
    return at >= b.start && at < b.end && (at - b.start) % 2 == 0;
  };
  // One bad pointer empties the ring, since the keys between head and tail can no longer be told.
  if (!inside(b.head) || !inside(b.tail)) b.head = b.tail = b.start;
  return b;
}

std::uint16_t BiosDataArea::KeyBuffer::Next(std::uint16_t at) const {
  const std::uint16_t next = static_cast<std::uint16_t>(at + 2);
  return next >= end ? start : next;
}

bool BiosDataArea::KeyBufferEmpty() const {
  const KeyBuffer b = Buffer();
  return b.head == b.tail;
}

// The ring is full when advancing the tail would meet the head, because equal pointers mean empty.
// Sixteen slots therefore hold 15 keys, and a further key is refused with false.
bool BiosDataArea::PushKey(std::uint16_t key) {
  KeyBuffer b = Buffer();
  const std::uint16_t next = b.Next(b.tail);
  if (next == b.head) return false;
  SetWord(b.tail, key);
  // The head is written back as well, because Buffer may have replaced damaged pointers and the
  // new tail fits only the pair it returned.
  SetWord(bda::kKeyboardHead, b.head);
  SetWord(bda::kKeyboardTail, next);
  return true;
}

// Returns 0 for an empty buffer, so a stored key of 0 looks the same; KeyBufferEmpty tells them
// apart.
std::uint16_t BiosDataArea::PeekKey() const {
  const KeyBuffer b = Buffer();
  return b.head == b.tail ? 0 : Word(b.head);
}

std::uint16_t BiosDataArea::PopKey() {
  const KeyBuffer b = Buffer();
  if (b.head == b.tail) return 0;
  const std::uint16_t key = Word(b.head);
  SetWord(bda::kKeyboardHead, b.Next(b.head));
  SetWord(bda::kKeyboardTail, b.tail);
  return key;
}

bool BiosDataArea::KeyBufferHolds(std::uint16_t key) const {
  const KeyBuffer b = Buffer();
  // The walk ends because Buffer returns head and tail as slots of the same ring, so stepping by
  // Next must reach the tail.
  for (std::uint16_t at = b.head; at != b.tail; at = b.Next(at)) {
    if (Word(at) == key) return true;
  }
  return false;
}

}  // namespace orvex::pc
