// Where LPT1 leads, as the station's wiring names it:
//
//   none                   nothing: every write fails as to a printer that
//                          is off line (the default)
//   file:PATH              the bytes appended to a file
//   device:PATH            a printer device, /dev/usb/lp0 or /dev/lp0
//   lp:QUEUE               each hard copy a raw job of a print queue
//
// In the station's orvex.ini the printer has a section of its own:
//
//   [lpt1]
//   printer = device:/dev/usb/lp0
//   timeout = 20           seconds a printer may keep the station waiting
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/ini_file.h"
#include "platform/dos/printer_file_sink.h"
#include "platform/dos/printer_sink.h"

namespace orvex::dos {

enum class PrinterTarget { kNone, kFile, kDevice, kQueue };

struct PrinterWiring {
  PrinterTarget target = PrinterTarget::kNone;
  std::string name;  // the path or the queue
  std::chrono::milliseconds timeout = kPrinterTimeout;
  bool operator==(const PrinterWiring&) const = default;
};

inline constexpr std::string_view kPrinterSection = "lpt1";
inline constexpr std::chrono::seconds kMaxPrinterTimeout{3600};
// The longest printer text taken: a path's longest and its prefix. A
// longer one is refused without being repeated.
inline constexpr std::size_t kMaxPrinterWiringLength = 4200;

// Where LPT1 leads, from "none", "file:PATH", ...; the time-out stays. A
// failure says what is wrong ("lp: not a print queue's name").
Status ParsePrinterWiring(std::string_view text, PrinterWiring& wiring);
// The printer and timeout keys of the [lpt1] section. Every good entry is
// applied; a failure names the first bad line ("line 4: ..."). Other
// sections and keys belong to other parts of the station.
Status ApplyPrinterWiring(const IniText& ini, PrinterWiring& wiring);
// The wiring in the form it is written.
std::string PrinterWiringText(const PrinterWiring& wiring);
// The sink that stands for the wiring. Nothing is opened yet: a device or a
// queue is reached by the first write.
std::unique_ptr<PrinterSink> MakePrinterSink(const PrinterWiring& wiring);

}  // namespace orvex::dos
