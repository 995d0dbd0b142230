/*
 * Settles where LPT1 leads, connects it and sends the screens' hard copies through a wrapper that
 * keeps the reason for a failure. The wrapper fills ThePrintState.failure, and TakePrinterFailure
 * hands the text over and empties it.
 */
#include "app/station/station_printer.h"

#include <utility>

#include "platform/dos/device_channel.h"
#include "platform/dos/ini_file.h"
#include "platform/dos/station_dir.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "print/hard_copy.h"
#include "print/print_state.h"
#include "screen/hard_copy_hook.h"

namespace orvex {
namespace {

// HardCopy returns true when it failed, and that result is passed on unchanged. A later failure
// overwrites an earlier one not yet taken.
bool HardCopyThatKeepsItsFailure(void* /*context*/, std::uint16_t first_row, std::uint16_t lines,
                                 bool dither, bool invert_print) {
  const bool failed = HardCopy(first_row, lines, dither, invert_print);
  if (failed) {
    const std::string& why = dos::PrinterPort().last_error();
    ThePrintState.failure =
        "the printer on LPT1 failed" + (why.empty() ? std::string() : ": " + why);
  }
  return failed;
}

}  // namespace

// Each source writes over the one before: the reset, the ini section, then the option. A failure
// in the ini file returns before the option is read.
Status LoadPrinterWiring(const std::string* option, dos::PrinterWiring& wiring) {
  wiring = dos::PrinterWiring{};
  const std::string path = dos::StationDir() + std::string(receiver::kWiringFileName);
  dos::IniText ini;
  if (Status read = dos::ReadIniFile(path, ini); !read) return read;
  if (const Status applied = dos::ApplyPrinterWiring(ini, wiring); !applied)
    return Status::Failed("\"" + path + "\" [lpt1] " + applied.text);
  if (option == nullptr) return {};
  if (const Status parsed = dos::ParsePrinterWiring(*option, wiring); !parsed)
    return Status::Failed("--lpt1: " + parsed.text);
  return {};
}

void StartPrinter(std::unique_ptr<dos::PrinterSink> lpt1) {
  dos::ConnectPrinterPort(std::move(lpt1));
  OpenPrinterChannel();
  ThePrintState.failure.clear();
  InstallHardCopy({&HardCopyThatKeepsItsFailure, nullptr});
}

std::string TakePrinterFailure() {
  return std::exchange(ThePrintState.failure, std::string());
}

}  // namespace orvex
