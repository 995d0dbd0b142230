// The display window: which part of the page the screen shows (the start
// address and pixel panning) and where the split brings back page rows 0 to 9
// at the bottom. The register changes are timed to the vertical retrace by
// polling the input status register, as the card needs.
#include "screen/display_window.h"

#include "screen/display_ports.h"

namespace orvex {
namespace {

using screen_ports::WriteIndexed;

// CRT controller registers.
constexpr std::uint8_t kCrtOverflow = 0x07;
constexpr std::uint8_t kCrtPresetRowScan = 0x08;
constexpr std::uint8_t kCrtMaxScanLine = 0x09;
constexpr std::uint8_t kCrtStartHigh = 0x0C;
constexpr std::uint8_t kCrtStartLow = 0x0D;
constexpr std::uint8_t kCrtLineCompare = 0x18;
constexpr std::uint8_t kOverflowLineCompare8 = 0x10;  // bit 4: line compare bit 8
constexpr std::uint8_t kMaxScanLineCompare9 = 0x40;   // bit 6: line compare bit 9

// Attribute controller: horizontal pixel panning (13h) with the
// palette-address-source bit (20h) set, so the screen stays on.
constexpr std::uint8_t kAttributePixelPanning = 0x13 | 0x20;

// One pass of a retrace poll yields to the platform (due events, the window)
// without sleeping: the card itself lets time pass to the next retrace edge
// when it sees the same bit twice in a row, and a sleep between the reads
// could step over a retrace of two scan lines.
constexpr pc::MachineTime kRetracePollQuantum = 0;

bool InRetrace(pc::Port status_port) {
  return (pc::inb(status_port) & screen_ports::kVerticalRetrace) != 0;
}

void WaitWhileRetrace(pc::Port status_port) {
  while (InRetrace(status_port))
    pc::ActiveMachine().Idle(kRetracePollQuantum);
}

void WaitUntilRetrace(pc::Port status_port) {
  while (!InRetrace(status_port))
    pc::ActiveMachine().Idle(kRetracePollQuantum);
}

std::uint8_t ReadCrt(pc::Port index_port, std::uint8_t reg) {
  pc::outb(index_port, reg);
  return pc::inb(static_cast<pc::Port>(index_port + 1));
}

std::uint8_t WithBit(std::uint8_t value, std::uint8_t bit, bool set) {
  return static_cast<std::uint8_t>(set ? (value | bit) : (value & ~bit));
}

}  // namespace

void SetDisplayOrigin(std::uint16_t x, std::uint16_t y) {
  const std::uint16_t start = screen_ports::PageOffset(x, y);
  const auto panning = static_cast<std::uint8_t>(x % 8);
  const pc::Port crt = screen_ports::CrtIndexPort();
  const pc::Port status = screen_ports::StatusPort(crt);

  WaitWhileRetrace(status);
  WaitUntilRetrace(status);
  pc::DisableInterrupts();
  WriteIndexed(crt, kCrtStartHigh, static_cast<std::uint8_t>(start >> 8));
  WriteIndexed(crt, kCrtStartLow, static_cast<std::uint8_t>(start & 0xFF));
  pc::EnableInterrupts();

  // The last status read here also resets the attribute controller's
  // index/data flip-flop, so the first write below is taken as the index.
  WaitWhileRetrace(status);
  pc::DisableInterrupts();
  WriteIndexed(crt, kCrtPresetRowScan, 0);
  pc::outb(screen_ports::kAttributePort, kAttributePixelPanning);
  pc::outb(screen_ports::kAttributePort, panning);
  pc::EnableInterrupts();
}

void SetSplitLine(std::int16_t line) {
  const auto n = static_cast<std::uint16_t>(line);
  const pc::Port crt = screen_ports::CrtIndexPort();
  const pc::Port status = screen_ports::StatusPort(crt);

  WaitUntilRetrace(status);
  WaitWhileRetrace(status);
  WriteIndexed(crt, kCrtLineCompare, static_cast<std::uint8_t>(n & 0xFF));
  const std::uint8_t overflow = ReadCrt(crt, kCrtOverflow);
  WriteIndexed(crt, kCrtOverflow, WithBit(overflow, kOverflowLineCompare8, (n & 0x100) != 0));
  const std::uint8_t max_scan = ReadCrt(crt, kCrtMaxScanLine);
  WriteIndexed(crt, kCrtMaxScanLine, WithBit(max_scan, kMaxScanLineCompare9, (n & 0x200) != 0));
}

}  // namespace orvex
