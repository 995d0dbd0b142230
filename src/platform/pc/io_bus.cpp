/*
 * Fills and clears the port table that the bus reads and writes go through.
 */
#include "platform/pc/io_bus.h"

namespace orvex::pc {

IoBus::IoBus() = default;

void IoBus::Map(Port first, Port last, IoDevice* device) {
  // A 16-bit counter would wrap and never pass a last port of 0xFFFF.
  for (unsigned p = first; p <= last; ++p)
    devices_[p] = device;
}

void IoBus::Unmap(Port first, Port last) {
  Map(first, last, nullptr);
}

}  // namespace orvex::pc
