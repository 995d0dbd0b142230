/*
 * Runs a receiver command on a live station: the command line becomes a StationRequest, a station
 * is built around it, the given entry point runs, and its result is put into words. Parsing fills
 * only the request; the settings are loaded later, because building the station resets them, and a
 * chosen preset is then laid over them. RunOnStation depends on its order: lock, station,
 * settings, preset, derived parameters, port, entry point. The live-start hook and the list of
 * saved pictures are shared with the receiving code, so they are set up before the entry point
 * runs and dealt with after it.
 */
#include "app/cli/receiver_subcommand.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/cli/arguments.h"
#include "app/cli/timing_log.h"
#include "app/station/station.h"
#include "app/station/station_defaults.h"
#include "capture/capture_run.h"
#include "capture/result_text.h"
#include "capture/signal_watch.h"
#include "decode/auto_memory.h"
#include "decode/live_auto.h"
#include "decode/receiver_presets.h"
#include "files/files_state.h"
#include "platform/dos/station_dir.h"
#include "platform/dos/station_lock.h"
#include "platform/receiver/wiring/transmitter_options.h"
#include "platform/stop/stop_signals.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr char kReceiverSubcommandOptionsHelp[] =
    "Options:\n"
    "  --com1 SOURCE        what stands behind COM1 (transmitter, transmitter:PICTURE,\n"
    "                       audio[:DEVICE], FILE, raw:FILE@RATE, serial:DEVICE, none)\n"
    "  --com2 SOURCE        the same for COM2\n"
    "  --display vga|ega    the graphics card of the station (vga)\n"
    "  --graphics auto|window|terminal|headless\n"
    "                       a window when one opens, else the pictures drawn in the\n"
    "                       terminal, else unseen (auto); keys typed in the terminal\n"
    "                       always reach the screens\n"
    "  --terminal-graphics sixel|kitty|symbols\n"
    "                       how the terminal draws them (asked of it by default)\n"
    "  --preset auto|station|fax120|fax240|chart|meteosat|polar\n"
    "                       auto: the receiver settles itself from each\n"
    "                       transmission's start tone and phasing (line rate, IOC,\n"
    "                       phasing, black and white, the clock that makes lines\n"
    "                       straight), shown on the key-menu line; station: the\n"
    "                       settings as they are; or a preset of the receiver\n"
    "                       dialog (meteosat and polar take the am interface unless\n"
    "                       the source names one). Without it the station's own\n"
    "                       choice: auto when its receiver dialog chose Auto\n"
    "  -h, --help           show this help\n"
    "\n"
    "The receiver settings are the station's (ORVEX.CNF in the station directory)\n"
    "and the wiring its orvex.ini, which the options override. Ctrl+C, SIGTERM,\n"
    "SIGHUP, SIGQUIT and SIGUSR1 end the command as Esc does, but keep a picture\n"
    "being received: it is saved as S saves it.\n"
    "\n"
    "Sources:\n";

constexpr OptionSpec kStationOptions[] = {
    {"com1", 0, true},
    {"com2", 0, true},
    {"display", 0, true},
    {"graphics", 0, true},
    {"terminal-graphics", 0, true},
    {"preset", 0, true},
    {"help", 'h', false},
};

// The options and the wiring; the settings are the station's and are loaded
// once it is built (building it puts them back to their defaults).
int ParseRequest(const CommandInfo& command, std::span<char* const> args, StationRequest& request,
                 bool& help) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kStationOptions, false, parsed); !status)
    return UsageError(command, status.text);
  help = parsed.HasFlag("help");
  // Returns success with `help` set, so the caller has to test `help` before it runs anything. The
  // values after this point go unchecked: --help wins over a wrong --preset.
  if (help) return kExitSuccess;
  if (!parsed.positional.empty())
    return UsageError(command, "'" + parsed.positional[0] + "': no such argument");
  if (const std::string* display = parsed.Value("display")) {
    // kNone is a card kind the parser can yield, and it is refused here just like an unknown word.
    if (!vga::ParseCardKind(*display, request.card) || request.card == vga::CardKind::kNone)
      return UsageError(command, "--display: '" + *display + "' is not vga or ega");
  }
  if (const Status chosen = display::ParseDisplayChoice(
          parsed.Value("graphics"), parsed.Value("terminal-graphics"), request.graphics);
      !chosen)
    return UsageError(command, chosen.text);

  // Without the option `request.preset` stays empty, which ChooseReceiver reads as the station's
  // own choice. That differs from "station", which turns the automatic receiver off.
  if (const std::string* preset = parsed.Value("preset")) {
    if (*preset != kAutoPreset && *preset != kStationPreset && !FindReceiverPreset(*preset))
      return UsageError(command,
                        "--preset: '" + *preset + "' is not one of auto|station|" + PresetNames());
    request.preset = *preset;
  }
  // A wiring file that cannot be used is only a warning. The command goes on with what
  // `request.wiring` holds, and --com1 and --com2 can still set the sources.
  if (const Status wired = LoadStationWiring(request.wiring); !wired)
    std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
                 command.name.data(), wired.text.c_str());
  // Applied after orvex.ini, so that the options override it.
  for (const auto& [name, value] : parsed.options) {
    if (name != "com1" && name != "com2") continue;
    if (const Status set = SetWiring(name, value, request.wiring); !set)
      return UsageError(command, "--" + name + ": " + set.text);
  }
  // A satellite preset hears its sources through am, unless they name their
  // interface.
  if (FindReceiverPreset(request.preset)) {
    // Both ports are treated, because the settings that say which one the receiver uses are not
    // loaded yet. With "meteosat", a source that names no interface gets am; one that names its
    // own keeps it, and serial and empty ports are left alone.
    for (receiver::SourceSpec* spec : {&request.wiring.com1, &request.wiring.com2})
      if (!spec->interface && spec->kind != receiver::SourceKind::kNone &&
          spec->kind != receiver::SourceKind::kSerial &&
          PresetInterface(request.preset) == receiver::InterfaceKind::kAm)
        spec->interface = receiver::InterfaceKind::kAm;
  }
  return kExitSuccess;
}

// Whether the receiver settles itself: --preset, else the station's choice.
// A dialog preset goes into the settings for this run.
bool ChooseReceiver(const StationRequest& request, const AutoMemory& memory) {
  if (request.preset == kAutoPreset) return true;
  if (request.preset.empty()) return memory.receiver_auto;
  // "station" finds no dialog preset here, so the settings stay as loaded and the result is false.
  // A dialog preset changes TheSettings in memory, which is why RunOnStation derives the receiver
  // parameters only after this call.
  if (const std::optional<ReceiverPreset> preset = FindReceiverPreset(request.preset))
    ApplyReceiverPreset(*preset, TheSettings);
  return false;
}

int RunOnStation(const CommandInfo& command, StationRequest request, EntryPoint entry,
                 ResultTable table) {
  // Declared first and so released last, once the station and the live receiver are gone.
  dos::StationLock lock;
  // A directory held by another station does not stop the command. It only loses ownership of the
  // settings, which also keeps it from writing the auto memory below.
  if (lock.Take(dos::StationDir()) == dos::StationLock::State::kElsewhere) {
    request.owns_settings = false;
    std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
                 command.name.data(), AnotherStationText(lock.holder()).c_str());
  }
  Station station({pc::TimeBase::kHost, request.card, true, request.graphics});
  // Refers to the station's stop object, so it has to be made after the station and is destroyed
  // before it.
  const stop::StopSignals signals(station.stop());
  if (station.driver_result() < 0)
    return Failure(command, "the graphics driver cannot be registered");
  // Said once the command is over: the screens' start clears the terminal.
  const bool first_start = !LoadStationSettings(request.wiring);
  // The live receiver's save callback holds a reference to this, so it must stay declared before
  // `live` in order to outlast it.
  AutoMemory memory;
  if (const Status read = LoadAutoMemory(ProgramDir, memory); !read)
    std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
                 command.name.data(), read.text.c_str());
  const bool live_auto = ChooseReceiver(request, memory);
  DeriveReceiverParams();
  // Only the receiver's own port is opened: nothing listens on the other.
  receiver::StationWiring wiring;
  wiring.com1 = receiver::SourceSpec{};
  wiring.com2 = receiver::SourceSpec{};
  // Any ComPort value other than 2 counts as COM1.
  const int port = TheReceiverParams.ComPort == 2 ? 2 : 1;
  (port == 2 ? wiring.com2 : wiring.com1) = receiver::WiredSource(request.wiring, port);
  for (const std::string& message :
       station.OpenWiring(wiring, StationSourceOptions(TheReceiverParams)))
    std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
                 command.name.data(), message.c_str());
  station.ConnectSources();

  // Kept at function level because SetLiveStart is given a bare pointer to it, which must stay
  // valid for the whole run of the entry point.
  std::optional<LiveAuto> live;
  if (live_auto) {
    // A second station on the directory leaves the file to the first.
    const bool keep = request.owns_settings;
    live.emplace(memory, ClockKey(receiver::WiredSource(request.wiring, port)), [&memory, keep] {
      if (keep) SaveAutoMemory(ProgramDir, memory);
    });
    SetLiveStart(&*live);
  }

  // Emptied so that the report at the end names only the pictures of this run.
  PictureSaves.clear();
  std::uint16_t status = 0;
  {
    // The inner block limits the log to the entry point: it ends before the sources are
    // disconnected.
    const TimingLog timing(station.machine());
    status = entry(request);
  }
  // Takes the pointer back before `live` is destroyed at the end of the function.
  SetLiveStart(nullptr);
  station.DisconnectSources();
  // (A calibration may have written the settings meanwhile.)
  if (first_start && !std::filesystem::exists(ProgramDir + kSettingsFileName))
    std::fprintf(
        stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()), command.name.data(),
        FirstRunText(request.wiring, ProgramDir, "--preset, or the station's Options > Receiver")
            .c_str());

  // What was saved first, one line each, then what went wrong.
  if (const std::string saved = SavedPicturesText(PictureSaves); !saved.empty())
    std::printf("%s\n", saved.c_str());
  if (status != 0) {
    std::string detail = ResultText(status);
    // For codes up to 255 the text of the failed saves, if there is one, replaces the general
    // result text; codes from 256 up keep ResultText.
    if (status <= UINT8_MAX) {
      if (const std::string failed = FailedSavesText(PictureSaves); !failed.empty()) {
        detail = failed;
        // Keeps the failure on one line: two failed saves "a\nb" read "a;b".
        std::replace(detail.begin(), detail.end(), '\n', ';');
      }
    }
    return Failure(command, std::string(ResultMessage(table, status)) + " (" + detail + ")");
  }
  return kExitSuccess;
}

}  // namespace

int RunStationCommand(const CommandInfo& command, std::span<char* const> args, EntryPoint entry,
                      ResultTable table) {
  StationRequest request;
  bool help = false;
  if (const int code = ParseRequest(command, args, request, help); code != kExitSuccess)
    return code;
  if (help) {
    // fputs reads up to the terminating zero, so a command's help has to come from a string
    // literal, as kFreeShowHelp does.
    std::fputs(command.help.data(), stdout);
    std::fputs(kReceiverSubcommandOptionsHelp, stdout);
    std::fputs(receiver::kTransmitterOptionsHelp, stdout);
    return kExitSuccess;
  }
  return RunOnStation(command, std::move(request), entry, table);
}

}  // namespace orvex
