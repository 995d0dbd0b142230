// Where LPT1 leads, as the station's wiring names it:
//
//   none                   nothing: every write fails as to a printer that
//                          is off line (the default)
//   file:PATH              the bytes appended to a file
//   device:PATH            a printer device, /dev/usb/lp0 or /dev/lp0
//   lp:QUEUE               each hard copy a raw job of a print queue
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/printer_sink.h"

namespace orvex::dos {

enum class PrinterTarget { kNone, kFile, kDevice, kQueue };

struct PrinterWiring {
  PrinterTarget target = PrinterTarget::kNone;
  std::string name;  // the path or the queue
  bool operator==(const PrinterWiring&) const = default;
};

// False with `error` saying what is wrong ("lp: not a print queue's name").
bool ParsePrinterWiring(std::string_view text, PrinterWiring& wiring, std::string& error);
// The wiring in the form it is written.
std::string PrinterWiringText(const PrinterWiring& wiring);
// The sink that stands for the wiring. Nothing is opened yet: a device or a
// queue is reached by the first write.
std::unique_ptr<PrinterSink> MakePrinterSink(const PrinterWiring& wiring);

}  // namespace orvex::dos
