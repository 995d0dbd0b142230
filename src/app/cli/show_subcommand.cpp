// orvex show: a picture file in the station's viewer, in a window when there
// is a display, otherwise with the keys typed in the terminal. The frame is
// the show-image command's: ShowImageFile opens the screen image, runs the
// viewer and closes it again.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/station/station.h"
#include "app/station/station_printer.h"
#include "capture/receiver_commands.h"
#include "capture/result_text.h"
#include "files/files_state.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/printer_wiring.h"
#include "platform/dos/station_dir.h"
#include "platform/dos/station_lock.h"
#include "platform/pc/scan_codes.h"
#include "platform/stop/stop_signals.h"
#include "screen/display_driver.h"
#include "screen/image_viewer.h"
#include "screen/screen_state.h"
#include "settings/buffer_path.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr char kShowHelp[] =
    "Usage: orvex show FILE [OPTION]...\n"
    "Shows the picture FILE (.fig, .gif or .tif, in any case) in the station's\n"
    "viewer, in a window when there is a display, otherwise drawn in this\n"
    "terminal. The keys are those of the View Menu at the bottom:\n"
    "  Up, Down, Home, End (or 8, 2, 7, 1)  scroll the picture\n"
    "  Left, Right (or 4, 6)                shift it sideways by 8 pixels\n"
    "  L, U                                 mirror it left to right, top to bottom\n"
    "  S                                    save it, shifted, in the settings' save\n"
    "                                       format: FILE's directory and name with\n"
    "                                       that format's extension in capitals\n"
    "                                       (chart.gif gives chart.FIG for FIG, and\n"
    "                                       CHART.GIF for GIF is FILE itself, written\n"
    "                                       over); the menu line then names the file\n"
    "  P, Z                                 palette editor, zoom (VGA only)\n"
    "  H                                    hard copy\n"
    "  Enter, Esc                           end\n"
    "The settings (ORVEX.CNF in the station directory) are written back only when\n"
    "a palette was saved in the palette editor (its S key). Ctrl+C, SIGTERM,\n"
    "SIGHUP, SIGQUIT and SIGUSR1 end the viewer as Esc does. A FILE that cannot\n"
    "be read (damaged, cut short) is not shown: the command says why and exits 1.\n"
    "\n"
    "Options:\n"
    "  --display vga|ega    the card the picture is shown on (vga); an EGA shows\n"
    "                       four greys and has no palette editor and no zoom\n"
    "  --graphics auto|window|terminal|headless\n"
    "                       a window when one opens, else drawn in the terminal,\n"
    "                       else unseen (auto); the terminal's keys always reach it\n"
    "  --terminal-graphics sixel|kitty|symbols\n"
    "                       how the terminal draws it (asked of it by default)\n"
    "  --lpt1 PRINTER       where the hard copy (H) goes instead of the [lpt1]\n"
    "                       printer of orvex.ini: none (a printer that is off\n"
    "                       line), file:PATH (appended), device:PATH\n"
    "                       (/dev/usb/lp0) or lp:QUEUE (a raw job)\n"
    "  -h, --help           show this help\n";

constexpr OptionSpec kShowOptions[] = {
    {"display", 0, true}, {"graphics", 0, true}, {"terminal-graphics", 0, true},
    {"lpt1", 0, true},    {"help", 'h', false},
};

constexpr std::string_view kInternalErrorText = "Internal error, please report this error.";

struct ShowRequest {
  std::string file;
  vga::CardKind card = vga::CardKind::kVga;
  display::DisplayChoice graphics{};
  std::optional<std::string> lpt1;  // --lpt1
};

bool HasPictureExtension(const std::string& file) {
  const std::string ext = dos::FSplit(dos::UpperCase(file)).ext;
  return ext == ".FIG" || ext == ".GIF" || ext == ".TIF";
}

int ParseRequest(std::span<char* const> args, ShowRequest& request, bool& help) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kShowOptions, false, parsed); !status)
    return UsageError(kShowCommand, status.text);
  help = parsed.HasFlag("help");
  if (help) return kExitSuccess;
  if (parsed.positional.size() != 1)
    return UsageError(kShowCommand,
                      parsed.positional.empty() ? "no FILE given" : "more than one FILE given");
  request.file = parsed.positional[0];
  if (!HasPictureExtension(request.file))
    return UsageError(kShowCommand,
                      "'" + request.file + "': the extension must be .fig, .gif or .tif");
  if (const std::string* display = parsed.Value("display")) {
    if (!vga::ParseCardKind(*display, request.card) || request.card == vga::CardKind::kNone)
      return UsageError(kShowCommand, "--display: '" + *display + "' is not vga or ega");
  }
  if (const std::string* lpt1 = parsed.Value("lpt1")) {
    dos::PrinterWiring wiring;
    if (const Status wired = dos::ParsePrinterWiring(*lpt1, wiring); !wired)
      return UsageError(kShowCommand, "--lpt1: " + wired.text);
    request.lpt1 = *lpt1;
  }
  if (const Status chosen = display::ParseDisplayChoice(
          parsed.Value("graphics"), parsed.Value("terminal-graphics"), request.graphics);
      !chosen)
    return UsageError(kShowCommand, chosen.text);
  return kExitSuccess;
}

// The viewer waits for keys that nobody could type when there is neither a
// window nor a terminal: it is ended with Esc, as closing the window does.
class NoKeysWatch {
 public:
  explicit NoKeysWatch(Station& station) : station_(station) {
    hook_ = station_.machine().AddIdleHook([this] { Look(); });
  }
  ~NoKeysWatch() { station_.machine().RemoveIdleHook(hook_); }
  NoKeysWatch(const NoKeysWatch&) = delete;
  NoKeysWatch& operator=(const NoKeysWatch&) = delete;

  bool ended() const { return ended_; }

 private:
  void Look() {
    const display::StationDisplay* shown = station_.display();
    if (ended_ || !shown || !shown->in_episode()) return;
    if (shown->window_open() || shown->terminal_keys_active()) return;
    ended_ = true;
    station_.machine().keyboard().StrokeKey(pc::keys::kEsc);
  }

  Station& station_;
  int hook_ = 0;
  bool ended_ = false;
};

// What the show-image command says about its result, as the shell's message
// box does, on one line: the file that could not be read or written and
// why, with the code in words.
std::string StatusText(const std::string& file, std::uint16_t status) {
  std::string text = ShowImageReport(file, status);
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (ResultMessage(ResultTable::kShowImage, status) == kInternalErrorText &&
      ViewerLoadResult != status)
    text += " (" + std::to_string(status) + ")";
  return text;
}

}  // namespace

const CommandInfo kShowCommand{"show", "Usage: orvex show FILE [OPTION]...", kShowHelp};

int RunShow(std::span<char* const> args) {
  ShowRequest request;
  bool help = false;
  if (const int code = ParseRequest(args, request, help); code != kExitSuccess) return code;
  if (help) return ShowHelp(kShowCommand);
  // The viewer takes names of up to 79 characters; a longer one would open
  // another file, or none.
  if (request.file.size() > kMaxImageNameLength)
    return Failure(kShowCommand, "\"" + request.file + "\": the name is longer than " +
                                     std::to_string(kMaxImageNameLength) + " characters");
  std::error_code error;
  if (!std::filesystem::is_regular_file(request.file, error))
    return Failure(kShowCommand, "\"" + request.file + "\": File not found.");

  std::uint16_t status = kStatusDone;
  bool no_keys = false;
  std::string printer_failure;
  SettingsRecord settings_before{};
  dos::StationLock lock;
  const bool owns_settings = lock.Take(dos::StationDir()) != dos::StationLock::State::kElsewhere;
  if (!owns_settings)
    std::fprintf(stderr, "orvex show: %s\n", AnotherStationText(lock.holder()).c_str());
  {
    Station station({pc::TimeBase::kHost, request.card, true, request.graphics});
    // A signal ends the viewer as Esc does.
    const stop::StopSignals signals(station.stop());
    if (station.driver_result() < 0)
      return Failure(kShowCommand, DriverErrorText(station.driver_result()));
    LoadStationSettings();
    if (const BufferPlace place = BufferPlaceFor(TheReceiverParams.BufferDir);
        !place.refusal.empty())
      std::fprintf(stderr, "orvex show: %s\n", place.refusal.c_str());
    dos::PrinterWiring printer;
    if (const Status wired = LoadPrinterWiring(request.lpt1 ? &*request.lpt1 : nullptr, printer);
        !wired)
      return Failure(kShowCommand, wired.text);
    StartPrinter(printer);
    settings_before = TheSettings;
    const NoKeysWatch watch(station);
    status = ShowImageFile(request.file);
    no_keys = watch.ended();
    printer_failure = TakePrinterFailure();
  }
  // A file that could not be read is the reason the viewer ended, keys or
  // none.
  if (ViewerLoadResult != 0) return Failure(kShowCommand, StatusText(request.file, status));
  if (no_keys)
    return Failure(kShowCommand,
                   "no window to show the picture in and no terminal to type its keys in");
  // Only the palette editor's "S" changes the settings in the viewer.
  if (owns_settings && std::memcmp(&settings_before, &TheSettings, sizeof(SettingsRecord)) != 0) {
    if (const std::uint16_t saved = SaveSettings(); saved != 0)
      return Failure(kShowCommand, "the saved palette could not be written to the settings: " +
                                       ResultText(saved));
  }
  if (status != kStatusDone) return Failure(kShowCommand, StatusText(request.file, status));
  // The viewer goes on after a hard copy the printer did not take, as on
  // the PC; the command says so and fails.
  if (!printer_failure.empty()) return Failure(kShowCommand, printer_failure);
  return kExitSuccess;
}

}  // namespace orvex
