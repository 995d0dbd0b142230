// The printing subsystem's shared values, in a struct with one instance:
// the text channel to the printer, opened at program start and kept open
// for the whole run, and what the last failed hard copy said.
// `ThePrintState = {}` closes the channel (the job written so far is
// complete): the program as before OpenPrinterChannel. The rest of the
// program reads the channel under its own name, a reference to the member.
#pragma once

#include <string>

#include "platform/dos/device_channel.h"

namespace orvex {

struct PrintState {
  dos::DeviceChannel PrinterChannel;
  // In words, until the command around the screens takes it; empty when no
  // hard copy failed.
  std::string failure;

  bool operator==(const PrintState&) const = default;
};

extern PrintState ThePrintState;

inline constexpr dos::DeviceChannel& PrinterChannel = ThePrintState.PrinterChannel;

}  // namespace orvex
