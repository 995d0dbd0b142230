/*
 * Defines the one printer channel and its reset to closed.
 */
#include "print/print_state.h"

namespace orvex {

dos::DeviceChannel PrinterChannel;

void ResetPrintState() {
  if (PrinterChannel.is_open()) PrinterChannel.Close();
  PrinterChannel.Assign("");
}

}  // namespace orvex
