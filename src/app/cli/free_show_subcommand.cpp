// orvex free-show: the station's Free show command on the live signal.

#include <cstdint>
#include <span>

#include "app/cli/receiver_subcommand.h"
#include "app/cli/subcommands.h"
#include "capture/receiver_commands.h"

namespace orvex {
namespace {

constexpr char kFreeShowHelp[] =
    "Usage: orvex free-show [OPTION]...\n"
    "Receives one transmission after another; each picture stays on screen until\n"
    "the next start tone. S saves the picture on show (FIG, named after the date and\n"
    "time), Esc ends.\n\n";

// The request goes unused: by the time this runs, RunStationCommand has already applied its card,
// wiring and preset to the station. A code other than 0 returned here is put into words from the
// receiver-command table and fails the command.
std::uint16_t FreeShow(const StationRequest&) {
  return FreeShowCommand();
}

}  // namespace

const CommandInfo kFreeShowCommand{"free-show", "Usage: orvex free-show [OPTION]...",
                                   kFreeShowHelp};

int RunFreeShow(std::span<char* const> args) {
  return RunStationCommand(kFreeShowCommand, args, &FreeShow, ResultTable::kReceiverCommand);
}

}  // namespace orvex
