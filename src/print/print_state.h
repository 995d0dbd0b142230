// The printing subsystem's global: the text channel to the printer, opened
// at program start and kept open for the whole run.
#pragma once

#include "platform/dos/device_channel.h"

namespace orvex {

extern dos::DeviceChannel PrinterChannel;

// Closes the channel: the program as before OpenPrinterChannel.
void ResetPrintState();

}  // namespace orvex
