// Sits on the card's ports in front of it and writes down every access with
// its machine time, whether interrupts were enabled and whether the card was
// in its vertical retrace, so that a test can check when the screen code
// programs the card. Put back the card's mapping when it goes.
#pragma once

#include <vector>

#include "platform/pc/io_bus.h"
#include "platform/vga/input_status.h"
#include "platform/vga/registers.h"
#include "platform/vga/vga_card.h"

namespace orvex::test {

struct PortAccess {
  pc::Port port = 0;
  std::uint8_t value = 0;
  bool write = false;
  pc::MachineTime time = 0;
  bool interrupts_enabled = true;
  bool in_retrace = false;
};

class CardPortSpy : public pc::IoDevice {
 public:
  explicit CardPortSpy(vga::VgaCard& card) : card_(card) { Map(this); }
  ~CardPortSpy() override { Map(&card_); }

  std::uint8_t ReadPort(pc::Port port) override {
    const std::uint8_t value = card_.ReadPort(port);
    Note(port, value, false);
    return value;
  }
  void WritePort(pc::Port port, std::uint8_t value) override {
    Note(port, value, true);
    card_.WritePort(port, value);
  }

  std::vector<PortAccess>& accesses() { return accesses_; }
  // Writes to an index/data pair's data port, with the index written just
  // before it.
  std::vector<PortAccess> IndexedWrites(pc::Port index_port, std::uint8_t index) const {
    std::vector<PortAccess> found;
    std::uint8_t current = 0xFF;
    for (const PortAccess& a : accesses_) {
      if (!a.write) continue;
      if (a.port == index_port) current = a.value;
      if (a.port == index_port + 1 && current == index) found.push_back(a);
    }
    return found;
  }

 private:
  void Map(pc::IoDevice* device) {
    pc::IoBus& bus = card_.machine().bus();
    bus.Map(vga::kFirstCardPort, vga::kLastCardPort, device);
    bus.Map(vga::kCrtcIndex, vga::kCrtcData, device);
    bus.Map(vga::kInputStatus1, vga::kInputStatus1, device);
  }
  void Note(pc::Port port, std::uint8_t value, bool write) {
    pc::Machine& m = card_.machine();
    accesses_.push_back({port, value, write, m.Now(), m.interrupts_enabled(),
                         vga::InVerticalRetrace(card_.input_status().timing(), m.Now())});
  }

  vga::VgaCard& card_;
  std::vector<PortAccess> accesses_;
};

}  // namespace orvex::test
