// The station's own small files as it reads them at start: the input as
// ORVEX.CNF through LoadSettings (any size: only a whole record is taken),
// then its first 164 bytes as a record, with the receiver parameters and
// the buffer path's place derived from it; and the same bytes as orvex.ini
// through the wiring of the ports and of LPT1.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/ini_file.h"
#include "platform/dos/printer_wiring.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "settings/buffer_path.h"
#include "settings/receiver_params.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace {

// The station directory of the run, removed at its end.
struct StationDirectory {
  StationDirectory() {
    std::string pattern = "/tmp/orvex-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern + "/";
    setenv("ORVEX_HOME", path.c_str(), 1);
  }
  ~StationDirectory() {
    unlink((path + orvex::kSettingsFileName).c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

StationDirectory& TheDirectory() {
  static StationDirectory directory;
  return directory;
}

void LoadAsSettingsFile(const std::string& dir, std::string_view bytes) {
  std::ofstream(dir + orvex::kSettingsFileName, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  orvex::TheSettingsState = {};
  orvex::ProgramDir = dir;
  orvex::LoadSettings();
  orvex::DeriveReceiverParams();
  orvex::BufferPlaceFor(orvex::BufferPathText(orvex::TheSettings));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = TheDirectory().path;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LoadAsSettingsFile(dir, bytes);
  std::string record(bytes.substr(0, orvex::kSettingsRecordSize));
  record.resize(orvex::kSettingsRecordSize, '\0');
  LoadAsSettingsFile(dir, record);

  const orvex::dos::IniText ini = orvex::dos::ParseIni(bytes);
  orvex::receiver::StationWiring ports;
  orvex::receiver::ApplyWiring(ini, ports);
  orvex::dos::PrinterWiring printer;
  orvex::dos::ApplyPrinterWiring(ini, printer);
  return 0;
}
