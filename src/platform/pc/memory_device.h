// A region of the real-mode address space (linear addresses) that a device
// answers: the BIOS data area, display memory.
#pragma once

#include <cstdint>

namespace orvex::pc {

class MemoryDevice {
 public:
  virtual ~MemoryDevice() = default;
  virtual std::uint8_t ReadByte(std::uint32_t linear) = 0;
  virtual void WriteByte(std::uint32_t linear, std::uint8_t value) = 0;
};

}  // namespace orvex::pc
