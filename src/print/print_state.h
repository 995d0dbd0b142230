// The printing subsystem's shared value, in a struct with one instance: the
// text channel to the printer, opened at program start and kept open for
// the whole run. `ThePrintState = {}` closes it (the job written so far is
// complete): the program as before OpenPrinterChannel. The rest of the
// program reads it under its own name, a reference to the member.
#pragma once

#include "platform/dos/device_channel.h"

namespace orvex {

struct PrintState {
  dos::DeviceChannel PrinterChannel;

  bool operator==(const PrintState&) const = default;
};

extern PrintState ThePrintState;

inline constexpr dos::DeviceChannel& PrinterChannel = ThePrintState.PrinterChannel;

}  // namespace orvex
