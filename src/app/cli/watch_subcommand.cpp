// orvex watch: the unattended station. Every transmission of a recording,
// or of the live input for as long as it runs (on a schedule, if given),
// into an archive of pictures with a record beside each (watch_run.h); with
// --http the web view of the archive and of the picture being received
// beside it.
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstdio>

#include "app/cli/arguments.h"
#include "app/cli/preset_words.h"
#include "app/cli/subcommands.h"
#include "app/cli/web_picture_reader.h"
#include "app/station/station.h"
#include "app/watch/watch_run.h"
#include "archive/utc_time.h"
#include "decode/decode_input.h"
#include "decode/receiver_presets.h"
#include "platform/receiver/wiring/source_spec.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/stop/stop_signals.h"
#include "settings/settings_state.h"
#include "web/listen_address.h"
#include "web/web_server.h"

namespace orvex {
namespace {

// RunWatch prints this text directly before kReceiverOptionsHelp: the --preset line points to the
// presets "below" and the empty last line parts the two. The ranges named here repeat the
// constants further down and have to change with them.
constexpr char kWatchHelp[] =
    "Usage: orvex watch [INPUT] [--archive DIR] [OPTION]...\n"
    "The unattended station: receives every fax transmission of INPUT, one\n"
    "after another, and keeps each in the archive DIR (the current directory\n"
    "unless given) as DIR/YYYY-MM-DD/HHMMSSZ[_LABEL].EXT, named by the UTC time\n"
    "its start tone was heard, with a record HHMMSSZ[_LABEL].json beside it and\n"
    "DIR/latest.json naming the newest. A recording is received to its end as\n"
    "fast as the processor allows; without INPUT the station's wiring (orvex.ini,\n"
    "--com1) is heard live until SIGTERM or SIGINT, which save a picture under\n"
    "way (stop: stopped). Each transmission is settled by itself, as decode\n"
    "settles one; a fade of up to 30 s keeps the chart one picture, a longer\n"
    "silence ends it (stop: signal lost). One line per event goes to standard\n"
    "error. 'orvex serve DIR' shows the archive in a web browser.\n"
    "\n"
    "INPUT: a recording (as decode takes it), - for raw PCM on standard input\n"
    "(with --rate), or a source: audio[:DEVICE], serial:DEVICE, transmitter.\n"
    "\n"
    "Options:\n"
    "  --archive DIR        where the pictures go (.)\n"
    "  --format png|gif|fig|tif\n"
    "                       the pictures' format (png)\n"
    "  --label TEXT         the station's label, in the names and records\n"
    "  --start UTC          when the recording began (2025-10-25T07:48:04Z); else\n"
    "                       from its name (SDR++, gqrx, an ISO stamp), else its\n"
    "                       modification time less its length\n"
    "  --schedule FILE      listen only for the transmissions of FILE, from a\n"
    "                       minute before each; FILE is read again when it changes:\n"
    "                         HH:MM [LABEL] [option=value ...]   every day (UTC)\n"
    "                         YYYY-MM-DD HH:MM [LABEL] [...]     once\n"
    "                       the options are the receiver's (lpm=120, preset=fax120,\n"
    "                       phasing=black, ...) and ioc=288|576\n"
    "  --retain-days N      remove pictures older than N days\n"
    "  --retain-mb N        remove the oldest pictures while the archive is larger\n"
    "  --full               also keep each reception at its own resolution\n"
    "                       (HHMMSSZ[_LABEL].full.png, named in the record)\n"
    "  --http ADDR:PORT     show the archive and the picture being received in a\n"
    "                       web browser, as orvex serve does (127.0.0.1:8073)\n"
    "  --rate HZ            INPUT is raw 16-bit PCM at HZ samples a second\n"
    "  --interface hf|fm|am|squarer\n"
    "                       what turns the audio into the receiver's signal (hf)\n"
    "  --shift N            save each line from pixel N on (0 to 639)\n"
    "  --com1 SOURCE, --com2 SOURCE\n"
    "                       the wiring, without INPUT\n"
    "  -h, --help           show this help\n"
    "  --preset auto|station, or one of the receiver dialog's below\n"
    "\n"
    "Example:\n"
    "  orvex watch night.wav --archive /srv/fax --label DWD\n"
    "\n";

// The last field says whether the option takes a value, so full and help are plain flags. The
// parsing functions look options up by these exact spellings. The receiver's own words, preset
// among them, are not listed and arrive in parsed.receiver_options.
constexpr OptionSpec kWatchOptions[] = {
    {"archive", 0, true},  {"format", 0, true},      {"label", 0, true},     {"start", 0, true},
    {"schedule", 0, true}, {"retain-days", 0, true}, {"retain-mb", 0, true}, {"full", 0, false},
    {"http", 0, true},     {"rate", 0, true},        {"interface", 0, true}, {"shift", 0, true},
    {"com1", 0, true},     {"com2", 0, true},        {"help", 'h', false},
};

// These limits are repeated as words in the refusals of --rate and --shift. The upper bounds also
// keep the later casts defined: 639 fits 16 bits, 100000 fits an int and 1e9 fits 64 bits.
constexpr double kLowestRateHz = 1000;
constexpr double kHighestRateHz = 1'000'000;
constexpr double kLastShift = 639;
constexpr double kMostDays = 100'000;
constexpr double kMostMegabytes = 1e9;

struct WatchRequest {
  watch::WatchSetup setup;
  receiver::StationWiring wiring;
  bool wiring_given = false;
  std::optional<web::ListenAddress> http;
};

// The receiver's words of the command line into the setup.
int ParseReceiver(const Arguments& parsed, WatchRequest& request) {
  // Three sources can name the interface, and each later one overwrites the one before: the
  // preset, then the input itself, then --interface. With --preset fax120 and --interface fm the
  // result is fm.
  DecoderSetup& decoder = request.setup.decoder;
  if (const std::string* rate = parsed.Value("rate")) {
    // The parsed optional is stored as it is, so an empty rate_hz right after this line means a
    // refused number, while without --rate the field keeps its default.
    decoder.rate_hz = ParseNumberIn(*rate, kLowestRateHz, kHighestRateHz);
    if (!decoder.rate_hz)
      return UsageError(kWatchCommand,
                        "--rate: '" + *rate + "' is not a rate from 1000 to 1000000 Hz");
  }
  // The words auto and station name no particular preset to look up, so they leave the interface
  // as it was and do not mark it as given.
  if (const std::string* preset = LastPreset(parsed.receiver_options);
      preset && *preset != kAutoPreset && *preset != kStationPreset) {
    decoder.interface = PresetInterface(*preset);
    decoder.interface_given = true;
  }
  if (const std::optional<receiver::InterfaceKind> wired = WiredInterface(decoder.input)) {
    decoder.interface = *wired;
    decoder.interface_given = true;
  }
  if (const std::string* interface = parsed.Value("interface")) {
    const std::optional<receiver::InterfaceKind> kind = receiver::ParseInterfaceKind(*interface);
    if (!kind)
      return UsageError(kWatchCommand,
                        "--interface: '" + *interface + "' is not hf, fm, am or squarer");
    decoder.interface = *kind;
    decoder.interface_given = true;
    // Set for an explicit --interface alone, which keeps the user's own choice apart from an
    // interface that follows from a preset or an input.
    decoder.chosen_interface = *kind;
  }
  if (const std::string* shift = parsed.Value("shift")) {
    const std::optional<double> pixels = ParseNumberIn(*shift, 0, kLastShift);
    // A number that differs from its floor has a fraction: 12.5 is refused and 12 passes. The
    // range was checked by ParseNumberIn, so the cast below loses nothing.
    if (!pixels || *pixels != std::floor(*pixels))
      return UsageError(kWatchCommand, "--shift: '" + *shift + "' is not a pixel from 0 to 639");
    decoder.shift = static_cast<std::uint16_t>(*pixels);
  }
  request.setup.receiver_options = parsed.receiver_options;
  // This works on the setup's copy of the words, so parsed keeps them as typed. RunWatch later
  // applies what the setup holds to TheSettings.
  if (const Status status = TakePresetWords(request.setup.receiver_options, decoder.given); !status)
    return UsageError(kWatchCommand, status.text);
  return kExitSuccess;
}

// Returns kExitSuccess or the code of the first refusal, which may leave the request half filled,
// so the caller has to drop it then. ParseReceiver comes last because it derives an interface from
// decoder.input, which is set here.
int ParseRequest(const Arguments& parsed, WatchRequest& request) {
  watch::WatchSetup& setup = request.setup;
  if (parsed.positional.size() > 1) return UsageError(kWatchCommand, "more than one INPUT given");
  if (!parsed.positional.empty()) setup.decoder.input = parsed.positional[0];
  // Raw PCM carries no header to take a rate from. Whether the given rate is in range is checked
  // later, in ParseReceiver.
  if (setup.decoder.input == "-" && !parsed.Value("rate"))
    return UsageError(kWatchCommand, "standard input needs its sample rate (--rate N)");
  if (const std::string* dir = parsed.Value("archive")) setup.archive_dir = *dir;
  // Tested after the override, so that --archive "" is refused as well.
  if (setup.archive_dir.empty()) return UsageError(kWatchCommand, "--archive: an empty name");
  if (const std::string* format = parsed.Value("format")) {
    // PictureFormatOf goes by a file name's ending, so the word is made into one: gif becomes
    // ".gif".
    const std::optional<PictureFormat> named = PictureFormatOf("." + *format);
    if (!named)
      return UsageError(kWatchCommand, "--format: '" + *format + "' is not png, gif, fig or tif");
    setup.format = *named;
  }
  if (const std::string* label = parsed.Value("label")) setup.label = *label;
  if (const std::string* start = parsed.Value("start")) {
    setup.start = archive::ParseIsoUtc(*start);
    if (!setup.start)
      return UsageError(kWatchCommand,
                        "--start: '" + *start + "' is no UTC time (2025-10-25T07:48:04Z)");
  }
  if (const std::string* schedule = parsed.Value("schedule")) setup.schedule_path = *schedule;
  if (const std::string* days = parsed.Value("retain-days")) {
    // The lower bound of 1 refuses 0, which would otherwise ask for no days at all to be kept, and
    // the floor test below refuses 1.5.
    const std::optional<double> value = ParseNumberIn(*days, 1, kMostDays);
    if (!value || *value != std::floor(*value))
      return UsageError(kWatchCommand, "--retain-days: '" + *days + "' is not a number of days");
    setup.retention.days = static_cast<int>(*value);
  }
  if (const std::string* mb = parsed.Value("retain-mb")) {
    const std::optional<double> value = ParseNumberIn(*mb, 1, kMostMegabytes);
    if (!value || *value != std::floor(*value))
      return UsageError(kWatchCommand, "--retain-mb: '" + *mb + "' is not a number of megabytes");
    setup.retention.megabytes = static_cast<std::uint64_t>(*value);
  }
  setup.decoder.full_resolution = parsed.HasFlag("full");
  if (const std::string* http = parsed.Value("http")) {
    web::ListenAddress address;
    std::string error;
    // The address is copied into the request once it has parsed, so a value in request.http means
    // a usable --http.
    if (!web::ParseListenAddress(*http, address, error))
      return UsageError(kWatchCommand, "--http " + error);
    request.http = address;
  }
  // Walks the options in the order given, so a repeated --com1 has each of its values checked.
  // RunWatch applies the same words again, on top of the loaded wiring.
  for (const auto& [name, value] : parsed.options) {
    if (name != "com1" && name != "com2") continue;
    if (!setup.decoder.input.empty())
      return UsageError(kWatchCommand, "--" + name + " is for a run without INPUT");
    if (const Status set = SetWiring(name, value, request.wiring); !set)
      return UsageError(kWatchCommand, "--" + name + ": " + set.text);
    request.wiring_given = true;
  }
  return ParseReceiver(parsed, request);
}

// The input as the wiring behind the receiver's port, for the built-in
// settings that fit it.
receiver::StationWiring InputWiring(const std::string& input) {
  receiver::StationWiring wiring;
  // Text that is no source specification is taken as the name of a recording, so night.wav becomes
  // an audio file on com1.
  if (!receiver::ParseSourceSpec(input, wiring.com1))
    wiring.com1 = {receiver::SourceKind::kAudioFile, input};
  return wiring;
}

}  // namespace

const CommandInfo kWatchCommand{"watch", "Usage: orvex watch [INPUT] [--archive DIR] [OPTION]...",
                                kWatchHelp};

// Carries the command from its words to the exit code. The order matters: the input is settled
// first, since the settings loaded depend on its wiring; the command line's receiver options then
// go over those settings; the station is built once the time base can be chosen; the web server
// starts before the reception, which blocks until the watch ends.
int RunWatch(std::span<char* const> args) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kWatchOptions, true, parsed); !status)
    return UsageError(kWatchCommand, status.text);
  // Answered before ParseRequest, so that help is shown even beside a value it would refuse, such
  // as --rate 5.
  if (parsed.HasFlag("help")) {
    std::fputs(kWatchHelp, stdout);
    std::fputs(kReceiverOptionsHelp, stdout);
    return kExitSuccess;
  }
  WatchRequest request;
  if (const int code = ParseRequest(parsed, request); code != kExitSuccess) return code;
  watch::WatchSetup& setup = request.setup;

  // Without INPUT, the source behind the receiver's port, heard live on
  // the host's clock (the test transmitter too, as a radio's stand-in).
  const bool wired = setup.decoder.input.empty();
  if (wired) {
    receiver::StationWiring wiring;
    // A wiring that fails to load is reported without ending the run, since --com1 or --com2 may
    // still supply the source. The check for kNone below catches the case where nothing does.
    if (const Status loaded = LoadStationWiring(wiring); !loaded)
      std::fprintf(stderr, "orvex watch: %s\n", loaded.text.c_str());
    // Applied after loading, so the command line wins over the stored wiring. The status can be
    // dropped because ParseRequest has already refused words that SetWiring does not accept.
    for (const auto& [name, value] : parsed.options)
      if (name == "com1" || name == "com2") (void)SetWiring(name, value, wiring);
    LoadStationSettings(wiring);
    // The port number read on the next line comes from the derived parameters, so they must be
    // worked out from the loaded settings first.
    DeriveReceiverParams();
    const receiver::SourceSpec& source = receiver::WiredSource(wiring, TheReceiverParams.ComPort);
    if (source.kind == receiver::SourceKind::kNone)
      return Failure(kWatchCommand, "nothing is wired to COM" +
                                        std::to_string(TheReceiverParams.ComPort) +
                                        "; give INPUT, --com1 SOURCE or a [wiring] in orvex.ini");
    // From here on the input is no longer empty, so later steps must ask wired, not the input,
    // whether the source came from the wiring.
    setup.decoder.input = receiver::FormatSourceSpec(source);
  } else {
    LoadStationSettings(InputWiring(setup.decoder.input));
  }
  // A transmitter given as INPUT may follow a schedule even where IsLiveInput does not count it as
  // live. For night.wav none of the exceptions holds, and the run ends with a usage error.
  if (!setup.schedule_path.empty() && !wired && !IsLiveInput(setup.decoder.input)) {
    receiver::SourceSpec spec;
    if (setup.decoder.input == "-" || !receiver::ParseSourceSpec(setup.decoder.input, spec) ||
        spec.kind != receiver::SourceKind::kTransmitter)
      return UsageError(kWatchCommand,
                        "--schedule is for a live input (a recording is received whole)");
  }
  // Must follow LoadStationSettings, which would otherwise overwrite the command line's choices.
  if (const Status status = ApplyReceiverOptions(setup.receiver_options, TheSettings); !status)
    return UsageError(kWatchCommand, status.text);
  // Derived a second time for a wired run, because the options just applied may have changed the
  // settings the first result came from.
  DeriveReceiverParams();
  setup.decoder.progress = ProgressStyle::kQuiet;
  setup.decoder.start_needed = true;
  setup.decoder.log = nullptr;

  // Live sound arrives at the pace of the host's clock, while virtual time lets a recording run as
  // fast as the processor allows.
  Station station(
      {wired || IsLiveInput(setup.decoder.input) ? pc::TimeBase::kHost : pc::TimeBase::kVirtual,
       vga::CardKind::kVga, false});
  // Declared after the station, so it is destroyed first and does not outlive the stop object it
  // refers to.
  const stop::StopSignals signals(station.stop());

  // Declared before the server, which holds a pointer to it, so that it is destroyed after the
  // server on every return path.
  web::ReceptionPublisher publisher;
  std::optional<web::WebServer> server;
  if (request.http) {
    setup.publisher = &publisher;
    // The archive is made before the server looks at it.
    (void)::mkdir(setup.archive_dir.c_str(), 0755);
    web::WebServerConfig config;
    config.archive_dir = setup.archive_dir;
    config.address = *request.http;
    config.reception = &publisher;
    config.decoder = &ReadWebPicture;
    server.emplace(config);
    std::string error;
    // A server that cannot start ends the command here, before anything is received.
    if (!server->Start(error)) return Failure(kWatchCommand, error);
    web::ListenAddress shown = *request.http;
    // The address shown uses the port the server reports once started, not the one asked for.
    shown.port = server->port();
    std::fprintf(stderr, "orvex watch: showing \"%s\" at %s\n", setup.archive_dir.c_str(),
                 web::UrlOf(shown).c_str());
  }
  const watch::WatchResult result = watch::RunWatch(station, setup);
  // Stopped explicitly once the reception is over, while the publisher it reads from still exists.
  if (server) server->Stop();
  return result.exit_code;
}

}  // namespace orvex
