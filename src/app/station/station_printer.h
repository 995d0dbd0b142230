// The printer's part of the program's start-up: where LPT1 leads (none, then
// the [lpt1] section of orvex.ini in the station directory, then --lpt1),
// LPT1 connected to that sink, the printer channel opened (raw), and the
// screens' "H" key (the viewer's and the zoom view's) pointed at HardCopy.
// The program does this once, after the station is built.
#pragma once

#include <memory>
#include <string>

#include "platform/dos/printer_sink.h"
#include "platform/dos/printer_wiring.h"

namespace orvex {

// The wiring of LPT1; `option` is the --lpt1 value, or null. A failure for
// a bad orvex.ini line or option (the good lines apply).
Status LoadPrinterWiring(const std::string* option, dos::PrinterWiring& wiring);

void StartPrinter(std::unique_ptr<dos::PrinterSink> lpt1);

// The hard copy stops at the printer's first error, as on the PC, and the
// screens that start it go on without a word; the failure is kept here for
// the command around them to report. What the last failed hard copy since
// the last look said, in words ("the printer on LPT1 failed: /dev/full: No
// space left on device"), and forgotten; empty when none failed.
std::string TakePrinterFailure();
inline void StartPrinter(const dos::PrinterWiring& wiring) {
  StartPrinter(dos::MakePrinterSink(wiring));
}

}  // namespace orvex
