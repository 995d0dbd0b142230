// orvex capture: the station's Capture command on the live signal.

#include <cstdint>
#include <span>

#include "app/cli/receiver_subcommand.h"
#include "app/cli/subcommands.h"
#include "capture/receiver_commands.h"

namespace orvex {
namespace {

constexpr char kCaptureHelp[] =
    "Usage: orvex capture [OPTION]...\n"
    "Captures one picture as the station's Capture command does: waits for the\n"
    "start tone (Enter skips it), draws the picture as it arrives (Enter ends it),\n"
    "then the pan menu: arrows shift the picture, U undoes, S saves it in the\n"
    "format of the settings under a name made from the date and time, F4 captures\n"
    "again, Esc gives up.\n\n";

// Adapts CaptureCommand to the callback that RunStationCommand takes. The request goes unused, and
// the status is passed on unchanged.
std::uint16_t Capture(const StationRequest&) {
  return CaptureCommand();
}

}  // namespace

const CommandInfo kCaptureCommand{"capture", "Usage: orvex capture [OPTION]...", kCaptureHelp};

// The result table must suit the status that Capture returns, which is CaptureCommand's own; the
// calibrate subcommand names the same table.
int RunCapture(std::span<char* const> args) {
  return RunStationCommand(kCaptureCommand, args, &Capture, ResultTable::kReceiverCommand);
}

}  // namespace orvex
