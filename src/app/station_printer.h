// The printer's part of the program's start-up: LPT1 connected to the sink
// the wiring names, the printer channel opened (raw), and the screens' "H"
// key (the viewer's and the zoom view's) pointed at HardCopy. The program
// does this once at start, after the display driver is registered.
#pragma once

#include <memory>

#include "platform/dos/printer_sink.h"
#include "platform/dos/printer_wiring.h"

namespace orvex {

void StartPrinter(std::unique_ptr<dos::PrinterSink> lpt1);
inline void StartPrinter(const dos::PrinterWiring& wiring) {
  StartPrinter(dos::MakePrinterSink(wiring));
}

}  // namespace orvex
