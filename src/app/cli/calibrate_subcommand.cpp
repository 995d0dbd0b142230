// orvex calibrate: the station's Calibration on the live signal, which keeps
// what it sets in the settings file.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include "app/cli/receiver_subcommand.h"
#include "app/cli/subcommands.h"
#include "capture/receiver_commands.h"
#include "capture/result_text.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr char kCalibrateHelp[] =
    "Usage: orvex calibrate [OPTION]...\n"
    "The calibration screen on the live signal: 7 and 1 move black, 9 and 3 white,\n"
    "A sets both from the signal, Enter keeps them in the settings (ORVEX.CNF is\n"
    "written), F4 keeps them and captures, Esc leaves.\n\n";

// The calibration reaches the settings file only when it stored something,
// and only when no other station holds the station directory.
std::uint16_t CalibrateAndKeep(const StationRequest& request) {
  const SettingsRecord before = TheSettings;
  const std::uint16_t status = CalibrateCommand();
  if (request.owns_settings && std::memcmp(&before, &TheSettings, sizeof before) != 0) {
    if (const std::uint16_t saved = SaveSettings(); saved != 0)
      std::fprintf(stderr, "orvex calibrate: %s%s: %s\n", ProgramDir.c_str(), kSettingsFileName,
                   ResultText(saved).c_str());
  }
  return status;
}

}  // namespace

const CommandInfo kCalibrateCommand{"calibrate", "Usage: orvex calibrate [OPTION]...",
                                    kCalibrateHelp};

int RunCalibrate(std::span<char* const> args) {
  return RunStationCommand(kCalibrateCommand, args, &CalibrateAndKeep,
                           ResultTable::kReceiverCommand);
}

}  // namespace orvex
