/*
 * Connects the sink first, then opens the channel and installs HardCopy itself as the screens'
 * hook.
 */
#include "app/station_printer.h"

#include "platform/dos/device_channel.h"
#include "print/hard_copy.h"
#include "screen/hard_copy_hook.h"

namespace orvex {

void StartPrinter(std::unique_ptr<dos::PrinterSink> lpt1) {
  dos::ConnectPrinterPort(std::move(lpt1));
  OpenPrinterChannel();
  InstallHardCopy(&HardCopy);
}

}  // namespace orvex
