/*
 * Sinks that refuse, store or forward the printer's bytes; the forwarding one copies only writes
 * its inner sink accepted.
 */
#include "platform/dos/printer_sink.h"

#include "platform/dos/dos_file.h"

namespace orvex::dos {

std::uint16_t NoPrinterSink::Write(std::span<const std::uint8_t>) {
  return Fail(kIoDeviceWriteFault, "no printer is connected to LPT1");
}

std::uint16_t MemoryPrinterSink::Write(std::span<const std::uint8_t> bytes) {
  ++write_count_;
  // Subtracting cannot wrap, as the stored size never passes the limit: with 10 allowed and 8
  // held, 3 more bytes are refused whole.
  if (bytes.size() > accept_limit_ - bytes_.size())
    return Fail(kIoDeviceWriteFault, "the printer's buffer is full");
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return kIoOk;
}

std::uint16_t CopyingPrinterSink::Write(std::span<const std::uint8_t> bytes) {
  const std::uint16_t result = next_->Write(bytes);
  if (result == kIoOk) bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return result;
}

std::uint16_t CopyingPrinterSink::EndJob() {
  return next_->EndJob();
}

}  // namespace orvex::dos
