// A machine with a card and the kernel in graphics mode; pixels are read
// back from the card's planes.
#pragma once

#include <gtest/gtest.h>

#include "platform/graph/graph.h"
#include "platform/graph/kernel_state.h"
#include "platform/pc/machine.h"
#include "platform/vga/vga_card.h"

namespace orvex::graph {

class GraphTest : public ::testing::Test {
 protected:
  explicit GraphTest(vga::CardKind kind = vga::CardKind::kVga,
                     unsigned memory_kb = vga::kFullMemoryKb)
      : card_(machine_, kind, memory_kb) {
    pc::SetActiveMachine(&machine_);
    Kernel() = KernelState{};
  }
  ~GraphTest() override {
    CloseGraph();
    pc::SetActiveMachine(nullptr);
  }

  // Registers the driver and enters graphics mode with detection.
  int Open() {
    RegisterBgiDriver();
    int driver = kDetect;
    int mode = 0;
    InitGraph(driver, mode, "");
    return GraphResult();
  }
  int PixelAt(int x, int y) const {
    const auto offset = static_cast<std::uint32_t>(y * 80 + x / 8);
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane)
      colour |= ((card_.memory().PlaneByte(plane, offset) >> bit) & 1) << plane;
    return colour;
  }
  void SetPixelDirect(int x, int y, int colour) {
    const auto offset = static_cast<std::uint32_t>(y * 80 + x / 8);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int plane = 0; plane < 4; ++plane) {
      std::uint8_t b = card_.memory().PlaneByte(plane, offset);
      b = static_cast<std::uint8_t>((colour >> plane) & 1 ? b | bit : b & ~bit);
      card_.memory().SetPlaneByte(plane, offset, b);
    }
  }
  // Pixels of colour `colour` in the rectangle (inclusive).
  int CountColour(int colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        n += PixelAt(x, y) == colour;
    return n;
  }

  pc::Machine machine_{pc::TimeBase::kVirtual};
  vga::VgaCard card_;
};

}  // namespace orvex::graph
