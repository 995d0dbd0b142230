/*
 * Turns the words after a bare orvex into a running station and returns the exit code. Parsing
 * fills one StationRequest, where the wiring file is loaded first and the command line's sources
 * are laid over it; its card and display choice then shape the Station. With the station made, the
 * receiver parameters, the printer and the scheduled times follow in that order, and control
 * passes to RunShell. Wrong options end the run before a Station exists, while trouble in the
 * wiring file or the schedule is printed and the station starts all the same.
 */
#include "app/cli/station_launch.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/cli/arguments.h"
#include "app/cli/station_schedule.h"
#include "app/cli/subcommand_support.h"
#include "app/shell/main_flow.h"
#include "app/station/station.h"
#include "app/station/station_printer.h"
#include "platform/display/station_display.h"
#include "platform/dos/printer_wiring.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/vga/card_kind.h"
#include "screen/display_driver.h"
#include "settings/receiver_params.h"

namespace orvex {

const char kStationOptionsHelp[] =
    "Station options:\n"
    "  --com1 SOURCE    what stands behind COM1: transmitter (the built-in test\n"
    "                   transmitter, the default), transmitter:PICTURE, audio[:DEVICE]\n"
    "                   (a sound card), FILE (an audio file), raw:FILE@RATE,\n"
    "                   serial:DEVICE (a real receiver interface's DSR line) or none;\n"
    "                   an audio source may add ,interface=hf|fm|am|squarer, the\n"
    "                   transmitter its options (orvex capture --help lists them)\n"
    "  --com2 SOURCE    the same for COM2 (audio by default)\n"
    "  --display vga|ega|none\n"
    "                   the station's graphics card (vga)\n"
    "  --graphics auto|window|terminal|headless\n"
    "                   pictures in a window when one opens, else drawn in the\n"
    "                   terminal, else unseen (auto); the keys typed in the terminal\n"
    "                   always reach them\n"
    "  --terminal-graphics sixel|kitty|symbols\n"
    "                   how the terminal draws pictures (asked of it by default)\n"
    "  --lpt1 PRINTER   where hard copies go: none (the default), file:PATH,\n"
    "                   device:PATH or lp:QUEUE\n"
    "  --schedule FILE  fill Set schedule with today's and tomorrow's transmissions\n"
    "                   of a schedule file as orvex watch reads it (HH:MM [LABEL]\n"
    "                   every day, YYYY-MM-DD HH:MM once; UTC), for Wait images;\n"
    "                   else the file= of orvex.ini's [schedule] section, if any\n"
    "The options override the wiring file orvex.ini in the station directory\n"
    "(com1=SOURCE, com2=SOURCE, and printer=PRINTER in its [lpt1] section); the\n"
    "settings are its ORVEX.CNF, read at start and written at exit. Without one\n"
    "the receiver takes HF fax (120 lpm, 1500/2300 Hz, upright) for audio on COM1,\n"
    "or the DOS station's settings for am, a serial port or nothing, and says so.\n"
    "Ctrl+C, a hang-up and SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGUSR1 end the\n"
    "station as Alt-X does; a picture being received is saved first.\n";

namespace {

constexpr OptionSpec kStationOptions[] = {
    {"com1", 0, true},
    {"com2", 0, true},
    {"display", 0, true},
    {"graphics", 0, true},
    {"terminal-graphics", 0, true},
    {"lpt1", 0, true},
    {"schedule", 0, true},
};

// The members' initial values stand for options that are absent. lpt1_option keeps the option's
// text apart from the parsed wiring in lpt1, because LoadPrinterWiring has to be told whether the
// option was given at all.
struct StationRequest {
  receiver::StationWiring wiring;
  dos::PrinterWiring lpt1;
  std::optional<std::string> lpt1_option;
  vga::CardKind card = vga::kDefaultCardKind;
  display::DisplayChoice graphics{};
  std::optional<std::string> schedule;  // --schedule FILE
};

// Does for the bare program what UsageError does for a subcommand; there is no CommandInfo here,
// so neither a command name nor a usage line is printed.
int StationUsageError(const std::string& message) {
  std::fprintf(stderr, "orvex: %s\nTry 'orvex --help' for more information.\n", message.c_str());
  return kExitUsage;
}

int ParseRequest(std::span<char* const> args, StationRequest& request) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kStationOptions, false, parsed); !status)
    return StationUsageError(status.text);
  // The station takes no operands, so a word left over is reported as a mistyped subcommand:
  // "shwo" gives "unknown command 'shwo'".
  if (!parsed.positional.empty())
    return StationUsageError("unknown command '" + parsed.positional.front() + "'");
  if (const std::string* display = parsed.Value("display")) {
    // A card of none is accepted here, unlike in orvex show; the driver's result in RunStation
    // decides whether the run goes on.
    if (!vga::ParseCardKind(*display, request.card))
      return StationUsageError("--display: '" + *display + "' is not vga, ega or none");
  }
  if (const Status chosen = display::ParseDisplayChoice(
          parsed.Value("graphics"), parsed.Value("terminal-graphics"), request.graphics);
      !chosen)
    return StationUsageError(chosen.text);
  // The wiring parsed here is thrown away: the call only tests the option, so that a mistake in it
  // is a usage error. Left to LoadPrinterWiring below, the same mistake would be printed and the
  // station would start.
  if (const std::string* lpt1 = parsed.Value("lpt1")) {
    dos::PrinterWiring wiring;
    if (const Status wired = dos::ParsePrinterWiring(*lpt1, wiring); !wired)
      return StationUsageError("--lpt1: " + wired.text);
    request.lpt1_option = *lpt1;
  }
  if (const std::string* schedule = parsed.Value("schedule")) request.schedule = *schedule;
  // The wiring file first (a bad line is named, the good ones count), the
  // options over it.
  if (const Status wired = LoadStationWiring(request.wiring); !wired)
    std::fprintf(stderr, "orvex: %s\n", wired.text.c_str());
  if (const Status printer =
          LoadPrinterWiring(request.lpt1_option ? &*request.lpt1_option : nullptr, request.lpt1);
      !printer)
    std::fprintf(stderr, "orvex: %s\n", printer.text.c_str());
  // Has to come after LoadStationWiring, which fills the same request.wiring; the other way round
  // the file could undo the command line. A bad source given as an option ends the run, while a
  // bad line of the file does not.
  for (const auto& [name, value] : parsed.options) {
    if (name != "com1" && name != "com2") continue;
    if (const Status set = SetWiring(name, value, request.wiring); !set)
      return StationUsageError("--" + name + ": " + set.text);
  }
  return kExitSuccess;
}

}  // namespace

int RunStation(std::span<char* const> args) {
  StationRequest request;
  if (const int code = ParseRequest(args, request); code != kExitSuccess) return code;
  Station station({pc::TimeBase::kHost, request.card, true, request.graphics});
  InitReceiverParams();
  // A negative result means that the graphics driver did not start. Checked before StartPrinter,
  // so the printer is not started for a station that cannot run.
  if (station.driver_result() < 0) {
    std::printf("%s\n", DriverErrorText(station.driver_result()).c_str());
    return kExitDriverError;
  }
  StartPrinter(request.lpt1);
  // Stays empty when no schedule is named or the file cannot be read, and RunShell is then called
  // with no times.
  std::vector<DateTime> scheduled;
  if (const std::string file = StationScheduleFile(request.schedule); !file.empty()) {
    std::vector<std::string> problems;
    scheduled = ReadStationSchedule(file, problems);
    for (const std::string& problem : problems)
      std::fprintf(stderr, "orvex: %s\n", problem.c_str());
  }
  return RunShell(station, request.wiring, scheduled);
}

}  // namespace orvex
