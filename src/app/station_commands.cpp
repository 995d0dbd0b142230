// orvex capture | calibrate | free-show: the station's receiver
// commands, run as the shell runs them (the same entry points, the same
// messages), on the host clock, in a window when there is a display to open
// one on and with the terminal's keys otherwise.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/arguments.h"
#include "app/result_text.h"
#include "app/station.h"
#include "app/stop_as_esc.h"
#include "app/subcommands.h"
#include "app/timing_log.h"
#include "capture/receiver_commands.h"
#include "capture/signal_watch.h"
#include "files/files_state.h"
#include "platform/display/station_display.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// Printed after each command's own help, which ends in a blank line for that reason. The unnamed
// namespace keeps it apart from the orvex::kStationOptionsHelp declared in station_command.h; with
// that header included here, the plain name would be ambiguous.
constexpr char kStationOptionsHelp[] =
    "Options:\n"
    "  --com1 SOURCE        what stands behind COM1 (transmitter, transmitter:PICTURE,\n"
    "                       audio[:DEVICE], FILE, raw:FILE@RATE, serial:DEVICE, none)\n"
    "  --com2 SOURCE        the same for COM2\n"
    "  --display vga|ega    the graphics card of the station (vga)\n"
    "  --graphics auto|window|headless\n"
    "                       a window when there is a display (auto), always, or never\n"
    "                       (keys typed in the terminal then reach the screens)\n"
    "  -h, --help           show this help\n"
    "\n"
    "The receiver settings are the station's (ORVEX.CNF in the station directory)\n"
    "and the wiring its orvex.ini, which the options override. Ctrl+C ends the\n"
    "command as Esc does.\n";

constexpr char kCaptureHelp[] =
    "Usage: orvex capture [OPTION]...\n"
    "Captures one picture as the station's Capture command does: waits for the\n"
    "start tone (Enter skips it), draws the picture as it arrives (Enter ends it),\n"
    "then the pan menu: arrows shift the picture, U undoes, S saves it in the\n"
    "format of the settings under a name made from the date and time, F4 captures\n"
    "again, Esc gives up.\n\n";
constexpr char kCalibrateHelp[] =
    "Usage: orvex calibrate [OPTION]...\n"
    "The calibration screen on the live signal: 7 and 1 move black, 9 and 3 white,\n"
    "A sets both from the signal, Enter keeps them in the settings (ORVEX.CNF is\n"
    "written), F4 keeps them and captures, Esc leaves.\n\n";
constexpr char kFreeShowHelp[] =
    "Usage: orvex free-show [OPTION]...\n"
    "Receives one transmission after another; each picture stays on screen until\n"
    "the next start tone. S saves the picture on show (FIG, named after the date and\n"
    "time), Esc ends.\n\n";

// The entries marked true take a value. A name added here also needs its reading in ParseRequest
// and its line in the help text above.
constexpr OptionSpec kStationOptions[] = {
    {"com1", 0, true},     {"com2", 0, true},    {"display", 0, true},
    {"graphics", 0, true}, {"help", 'h', false},
};

// What the command line and the wiring file ask for, gathered before a Station exists; the two
// defaults stand when their options are absent.
struct StationRequest {
  receiver::StationWiring wiring;
  vga::CardKind card = vga::CardKind::kVga;
  display::GraphicsOutput graphics = display::GraphicsOutput::kAuto;
};

// The options and the wiring; the settings are the station's and are loaded
// once it is built (building it puts them back to their defaults).
int ParseRequest(const CommandInfo& command, std::span<char* const> args, StationRequest& request,
                 bool& help) {
  Arguments parsed;
  std::string error;
  if (!ParseArguments(args, kStationOptions, false, parsed, error))
    return UsageError(command, error);
  help = parsed.HasFlag("help");
  // Help wins over stray words and bad option values, because those are examined only below; an
  // option that ParseArguments itself refuses is still a usage error.
  if (help) return kExitSuccess;
  if (!parsed.positional.empty())
    return UsageError(command, "'" + parsed.positional[0] + "': no such argument");
  if (const std::string* display = parsed.Value("display")) {
    // CardKind has a kNone, which these commands refuse with the same message as an unknown word.
    if (!vga::ParseCardKind(*display, request.card) || request.card == vga::CardKind::kNone)
      return UsageError(command, "--display: '" + *display + "' is not vga or ega");
  }
  if (const std::string* graphics = parsed.Value("graphics")) {
    if (!display::ParseGraphicsOutput(*graphics, request.graphics))
      return UsageError(command, "--graphics: '" + *graphics + "' is not auto, window or headless");
  }

  // A fault in the wiring file is reported but does not end the command: the wiring the request
  // holds by then is still used, and the options go over it.
  if (!LoadStationWiring(request.wiring, error))
    std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
                 command.name.data(), error.c_str());
  // This has to follow the loading of the file, so that the options have the last word. Unlike a
  // bad file, a bad option ends the command.
  for (const auto& [name, value] : parsed.options) {
    if ((name == "com1" || name == "com2") && !SetWiring(name, value, request.wiring, error))
      return UsageError(command, "--" + name + ": " + error);
  }
  return kExitSuccess;
}

using EntryPoint = std::uint16_t (*)(const StationRequest& request);

// Builds the station, connects the receiver's port, runs `entry` to its end and turns its 16-bit
// status into an exit code; `table` selects the wording of a failure.
int RunOnStation(const CommandInfo& command, const StationRequest& request, EntryPoint entry,
                 ResultTable table) {
  Station station({pc::TimeBase::kHost, request.card, true, request.graphics});
  if (station.driver_result() < 0)
    return Failure(command, "the graphics driver cannot be registered");
  // Must stand between the construction, which resets the settings, and the reading of ComPort
  // below, which would otherwise see the default port.
  LoadStationSettings();
  // Only the receiver's own port is opened: nothing listens on the other.
  receiver::StationWiring wiring;
  wiring.com1 = receiver::SourceSpec{};
  wiring.com2 = receiver::SourceSpec{};
  // Every ComPort value other than 2 means COM1, so 0 or 3 still selects a port.
  const int port = TheReceiverParams.ComPort == 2 ? 2 : 1;
  (port == 2 ? wiring.com2 : wiring.com1) = receiver::WiredSource(request.wiring, port);
  // Messages from opening the wiring are only printed; the command runs all the same.
  for (const std::string& message :
       station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams)))
    std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
                 command.name.data(), message.c_str());
  receiver::SignalSource& source = station.source(port);
  // The probe is given a bare pointer to a source that came from the station, so it is cleared
  // again before this function returns and the station goes.
  SetSourceEndedProbe(&SignalSourceEnded, &source);
  station.ConnectSources();

  // Kept as a copy, since a change of LastImageName is how a save is noticed after the command.
  const std::string last_name = LastImageName;
  std::uint16_t status = 0;
  {
    // The block ends both helpers before the sources are disconnected: their idle hooks come off
    // the machine while the station still stands, and the stop signals get their default action
    // back as soon as the command is over.
    const StopAsEsc stop(station.machine());
    const TimingLog timing(station.machine());
    status = entry(request);
  }
  SetSourceEndedProbe(nullptr, nullptr);
  station.DisconnectSources();

  if (status != 0) {
    std::string detail = ResultText(status);
    // Only a status of 255 or less is tied to a file name: 2 with LastImageName A.FIG puts
    // "A.FIG": before the text, while 256 gives the text alone.
    if (status <= UINT8_MAX && !LastImageName.empty())
      detail = "\"" + LastImageName + "\": " + detail;
    return Failure(command, std::string(ResultMessage(table, status)) + " (" + detail + ")");
  }
  if (LastImageName != last_name) std::printf("Saved %s\n", LastImageName.c_str());
  return kExitSuccess;
}

int RunStationCommand(const CommandInfo& command, std::span<char* const> args, EntryPoint entry,
                      ResultTable table) {
  StationRequest request;
  bool help = false;
  // Help and a valid request both return kExitSuccess, so `help` has to tell them apart; it is
  // answered before any station is built, so no window opens for it.
  if (const int code = ParseRequest(command, args, request, help); code != kExitSuccess)
    return code;
  if (help) {
    // fputs needs a terminated string, which data() gives here because each command's help is a
    // whole literal.
    std::fputs(command.help.data(), stdout);
    std::fputs(kStationOptionsHelp, stdout);
    return kExitSuccess;
  }
  return RunOnStation(command, request, entry, table);
}

std::uint16_t Capture(const StationRequest&) {
  return CaptureCommand();
}
std::uint16_t FreeShow(const StationRequest&) {
  return FreeShowCommand();
}

// The calibration reaches the settings file only when it stored something.
std::uint16_t CalibrateAndKeep(const StationRequest&) {
  const SettingsRecord before = TheSettings;
  const std::uint16_t status = CalibrateCommand();
  // The comparison does not look at the status, so a calibration that stored values and then
  // failed is still written to the file.
  if (std::memcmp(&before, &TheSettings, sizeof before) != 0) {
    // A failed save is reported without changing the exit code, which follows the calibration's
    // own status.
    if (const std::uint16_t saved = SaveSettings(); saved != 0)
      std::fprintf(stderr, "orvex calibrate: %s%s: %s\n", ProgramDir.c_str(), kSettingsFileName,
                   ResultText(saved).c_str());
  }
  return status;
}

}  // namespace

// The extern declarations in subcommands.h give these constants external linkage; const alone
// would keep them inside this file.
const CommandInfo kCaptureCommand{"capture", "Usage: orvex capture [OPTION]...", kCaptureHelp};
const CommandInfo kCalibrateCommand{"calibrate", "Usage: orvex calibrate [OPTION]...",
                                    kCalibrateHelp};
const CommandInfo kFreeShowCommand{"free-show", "Usage: orvex free-show [OPTION]...",
                                   kFreeShowHelp};

int RunCapture(std::span<char* const> args) {
  return RunStationCommand(kCaptureCommand, args, &Capture, ResultTable::kReceiverCommand);
}

int RunCalibrate(std::span<char* const> args) {
  return RunStationCommand(kCalibrateCommand, args, &CalibrateAndKeep,
                           ResultTable::kReceiverCommand);
}

int RunFreeShow(std::span<char* const> args) {
  return RunStationCommand(kFreeShowCommand, args, &FreeShow, ResultTable::kReceiverCommand);
}

}  // namespace orvex
