// The ISA I/O bus: a device maps a range of ports to its read and write
// handlers. A 16-bit access is two byte accesses, low byte to the port and high
// byte to port + 1, as the EGA/VGA index/data pairs expect.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::pc {

using Port = std::uint16_t;

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  virtual std::uint8_t ReadPort(Port port) = 0;
  virtual void WritePort(Port port, std::uint8_t value) = 0;
};

class IoBus {
 public:
  IoBus();
  ~IoBus();
  IoBus(const IoBus&) = delete;
  IoBus& operator=(const IoBus&) = delete;
  // Maps ports first..last (inclusive) to the device; a later mapping wins.
  void Map(Port first, Port last, IoDevice* device);
  void Unmap(Port first, Port last);

  // Unmapped ports read 0xFF and ignore writes, as an empty ISA slot does.
  std::uint8_t Read(Port port) { return devices_[port] ? devices_[port]->ReadPort(port) : 0xFF; }
  // The device that answers the port, null for none.
  IoDevice* DeviceAt(Port port) const { return devices_[port]; }
  void Write(Port port, std::uint8_t value) {
    if (devices_[port]) devices_[port]->WritePort(port, value);
  }

 private:
  static constexpr std::size_t kPorts = 65536;
  // A device for every port, null for none: half a megabyte of which a PC
  // maps a few pages. Zeroed pages of their own (calloc), so that the
  // unmapped ones never take memory.
  IoDevice** devices_;
};

}  // namespace orvex::pc
