/*
 * Checks that port accesses reach the device mapped for their range, that unmapped ports read
 * 0xFF, and that accesses take virtual time.
 */
#include "platform/pc/io_bus.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"

namespace orvex::pc {
namespace {

// Remembers the last byte written and adds the port's low bit on reading, so the test can tell
// which port number arrived.
class Latch : public IoDevice {
 public:
  std::uint8_t ReadPort(Port port) override {
    return static_cast<std::uint8_t>(value + (port & 1));
  }
  void WritePort(Port, std::uint8_t v) override { value = v; }
  std::uint8_t value = 0;
};

TEST(IoBus, UnmappedPortsReadFFAndMappedPortsReachTheDevice) {
  Machine machine(TimeBase::kVirtual);
  Latch latch;
  EXPECT_EQ(machine.In8(0x300), 0xFF);
  machine.bus().Map(0x300, 0x301, &latch);
  machine.Out8(0x300, 0x41);
  EXPECT_EQ(machine.In8(0x300), 0x41);
  EXPECT_EQ(machine.In8(0x301), 0x42);
}

TEST(IoBus, PortAccessCostsAMicrosecondOfVirtualTime) {
  Machine machine(TimeBase::kVirtual);
  for (int i = 0; i < 1000; ++i)
    machine.In8(0x3F8 + 6);
  // No device is mapped here, yet the reads cost time.
  EXPECT_EQ(machine.Now(), 1000 * Machine::kPortAccessCost);
}

}  // namespace
}  // namespace orvex::pc
