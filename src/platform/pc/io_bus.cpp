/*
 * Fills the port-indexed device table that Read and Write consult; the devices are not owned.
 */
#include "platform/pc/io_bus.h"

#include <cstdlib>
#include <new>

namespace orvex::pc {

IoBus::IoBus() : devices_(static_cast<IoDevice**>(std::calloc(kPorts, sizeof(IoDevice*)))) {
  if (!devices_) throw std::bad_alloc();
}

IoBus::~IoBus() {
  std::free(devices_);
}

void IoBus::Map(Port first, Port last, IoDevice* device) {
  // Wider than Port, so a range ending at 0xFFFF terminates.
  for (unsigned p = first; p <= last; ++p)
    devices_[p] = device;
}

void IoBus::Unmap(Port first, Port last) {
  Map(first, last, nullptr);
}

}  // namespace orvex::pc
