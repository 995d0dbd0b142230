#include "app/station/station_printer.h"

#include "platform/dos/device_channel.h"
#include "platform/dos/ini_file.h"
#include "platform/dos/station_dir.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "print/hard_copy.h"
#include "screen/hard_copy_hook.h"

namespace orvex {

bool LoadPrinterWiring(const std::string* option, dos::PrinterWiring& wiring, std::string& error) {
  wiring = dos::PrinterWiring{};
  const std::string path = dos::StationDir() + std::string(receiver::kWiringFileName);
  dos::IniText ini;
  if (!dos::ReadIniFile(path, ini, error)) return false;
  if (!dos::ApplyPrinterWiring(ini, wiring, error)) {
    error = "\"" + path + "\" [lpt1] " + error;
    return false;
  }
  if (option != nullptr && !dos::ParsePrinterWiring(*option, wiring, error)) {
    error = "--lpt1: " + error;
    return false;
  }
  return true;
}

void StartPrinter(std::unique_ptr<dos::PrinterSink> lpt1) {
  dos::ConnectPrinterPort(std::move(lpt1));
  OpenPrinterChannel();
  InstallHardCopy(&HardCopy);
}

}  // namespace orvex
