// orvex decode: a recording or a live input straight to a picture file, with
// the station's own capture on the page of a headless screen image (the
// decoder, decoder.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/cli/arguments.h"
#include "app/cli/preset_words.h"
#include "app/cli/subcommands.h"
#include "app/station/decoder.h"
#include "app/station/grey_png.h"
#include "app/station/output_file.h"
#include "app/station/station.h"
#include "decode/decode_input.h"
#include "decode/full_resolution.h"
#include "decode/receiver_options.h"
#include "decode/receiver_presets.h"
#include "files/image_name.h"
#include "platform/console/console.h"
#include "platform/display/png_snapshot.h"
#include "platform/dos/dos_file.h"
#include "platform/receiver/wiring/source_spec.h"
#include "platform/stop/stop_signals.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// Receives one transmission and saves it as a picture, with optional side outputs: a
// full-resolution PNG, a screenshot and a copy on standard output. ParseRequest turns the
// arguments into a DecodeRequest, and RunDecode carries it through: station, settings, pending
// output files, Decoder, reception, then saving. The settings are globals, so they are loaded,
// overlaid with the options and derived before the decoder opens. Once the picture is saved, later
// trouble no longer stops the run; the first problem is kept and reported at the end with a
// failing exit code.
constexpr char kDecodeHelp[] =
    "Usage: orvex decode INPUT [-o OUTPUT] [OPTION]...\n"
    "Receives one fax transmission from INPUT with the station's receiver and\n"
    "saves the picture as OUTPUT; without -o, under the date and time (DDMMHHMM)\n"
    "in the current directory, in the station's saving format, or the next free\n"
    "name (DDMMHHMM_2, ...) when that is taken, and prints the name. The end of the\n"
    "input ends the reception and keeps what was received; so do Ctrl+C,\n"
    "SIGTERM, SIGHUP, SIGQUIT and SIGUSR1 (a second one ends the program at\n"
    "once). A closed standard error only silences the progress.\n"
    "\n"
    "Receiver settings: what no option gives, auto (--preset auto) settles from\n"
    "the first seconds of a recording or a pipe (up to 60 s, read ahead, then\n"
    "received unchanged):\n"
    "  the line rate      from the period of the phasing lines: 60, 120 or 240\n"
    "  the start tone     300 Hz (IOC 576) is waited for; 675 Hz (IOC 288), or\n"
    "                     none, and the reception begins at the phasing lines\n"
    "  the phasing        the colour of the pulse\n"
    "  black and white    as the receiver reads them, in the phasing lines (or\n"
    "                     the picture's extremes)\n"
    "  the clock          the one that makes the lines straight (for a polar\n"
    "                     satellite's APT, from its sync lines' own period)\n"
    "  the stop tone      450 Hz after either start tone (200 Hz at 60 lpm,\n"
    "                     where 450 Hz is too fast for the receiver)\n"
    "  the picture        left to right, top down; 5:12 for IOC 576, 1:1 for\n"
    "                     IOC 288, the compressions nearest their aspect\n"
    "One line says what was settled, in the words of the options that repeat\n"
    "it, and what could not be, which stays as the station's settings (ORVEX.CNF\n"
    "in the station directory) have it. An option or a preset keeps auto from\n"
    "what it sets; --preset station takes the station's settings as they are.\n"
    "A decode never writes the settings back.\n"
    "\n"
    "Rows: every received line is 640 pixels; the page's rows take them by the\n"
    "compression and the display's aspect. At 1:1 on VGA 4 lines give 3 rows\n"
    "(the fourth is blended into the third), at 3:4 16 lines give 9, at 5:12\n"
    "16 lines give 5; an EGA's rows are taller (1:1: 140 rows for 256 lines).\n"
    "The page holds 789 rows. Once the capture recognises the phasing it skips\n"
    "20 lines; the phasing lines after them are the picture's first rows, black\n"
    "with the white pulse at the left, where every line begins.\n"
    "\n"
    "INPUT:\n"
    "  FILE                 an audio file (WAV, FLAC, ... anything libsndfile reads)\n"
    "  -                    raw signed 16-bit little-endian PCM on standard input\n"
    "                       (needs --rate), as rtl_fm writes it\n"
    "  audio[:DEVICE]       the sound card's input, live\n"
    "  serial:DEVICE        the receiver interface on a real serial port, live\n"
    "  transmitter[:PICTURE]  the built-in test transmitter; options after a comma\n"
    "                       (lpm=, ioc=, black=, white=, phasing=, ppm=, snr=) change\n"
    "                       its standard transmission (see orvex capture --help)\n"
    "  An audio INPUT may name its interface: FILE,interface=hf|fm|am|squarer.\n"
    "OUTPUT: .gif, .fig, .tif or .png, chosen by its extension (any case); - for\n"
    "standard output (a pipe or a file, in the format --format names), where a\n"
    "reader that goes away ends the reception: the picture received is then\n"
    "kept under the date and time in the current directory.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE    the picture file to write\n"
    "  --format gif|fig|tif|png\n"
    "                       the format of a picture without a name of its own\n"
    "                       (-o -, or no -o): the station's saving format unless\n"
    "                       given\n"
    "  --rate HZ            INPUT is raw 16-bit PCM at HZ samples a second (an\n"
    "                       audio file has its own rate)\n"
    "  --display vga|ega    the card whose page receives the picture (vga)\n"
    "  --interface hf|fm|am|squarer\n"
    "                       what turns the audio into the receiver's signal:\n"
    "                       hf demodulates HF fax (clean in noise, thin lines\n"
    "                       kept through fading), squarer squares it as the DOS\n"
    "                       interface box did, fm demodulates as hf does with a\n"
    "                       recursive filter, am the weather satellites' 2400 Hz\n"
    "                       subcarrier (hf; am with --preset meteosat or polar)\n"
    "  --shift N            save each line from pixel N on (0 to 639), as the pan\n"
    "                       menu does: moves a line start that fell elsewhere\n"
    "  --screenshot FILE    also write what the monitor shows at the end, as PNG\n"
    "  --full FILE.png      also write the reception at the transmission's own\n"
    "                       resolution: one row per line, IOC x pi pixels wide\n"
    "                       (1809 at IOC 576, 904 at IOC 288, as the start tone\n"
    "                       says; 576 without one), 256 greys between black and\n"
    "                       white, lines as the picture's (clock, start, --shift)\n"
    "  -q, --quiet          no progress (and no auto line) on standard error\n"
    "  -h, --help           show this help\n"
    "  --preset auto|station, or one of the receiver dialog's below\n"
    "\n"
    "Examples:\n"
    "  orvex decode fax.wav -o chart.png\n"
    "  orvex decode fax.wav -o chart.gif --compression 3:4\n"
    "  rtl_fm -M usb -f 4608.1k -s 11025 - | orvex decode - --rate 11025 -o chart.png\n"
    "\n";

// As in the other subcommands: long name, short letter or 0 for none, and whether a value follows.
// The receiver options and --preset are not listed; they are collected in parsed.receiver_options.
constexpr OptionSpec kDecodeOptions[] = {
    {"output", 'o', true},  {"format", 0, true}, {"rate", 0, true},       {"display", 0, true},
    {"interface", 0, true}, {"shift", 0, true},  {"screenshot", 0, true}, {"quiet", 'q', false},
    {"help", 'h', false},   {"full", 0, true},
};

// The limits of --rate in samples a second; the error text in ParseRequest repeats them as plain
// numbers and has to change with them.
constexpr double kLowestRateHz = 1000;
constexpr double kHighestRateHz = 1'000'000;
// A received line has 640 pixels, numbered from 0, so this is the last one a line can start from.
constexpr double kLastShift = 639;

constexpr char kStandardOutput[] = "-";

// Filled by ParseRequest and read by RunDecode. The defaults are what a command line with nothing
// but INPUT gives.
struct DecodeRequest {
  std::string input;
  std::string output;  // empty: named after the date and time when saved; "-": standard output
  // Only a placeholder while format_given is false: RunDecode then replaces it with the station's
  // saving format, which is not known until the settings are loaded.
  PictureFormat format = PictureFormat::kGif;
  bool format_given = false;  // by the extension or --format
  // Empty without --rate, which ParseRequest allows for every INPUT except "-".
  std::optional<double> rate_hz;
  vga::CardKind card = vga::CardKind::kVga;
  // The preset's kind of transmission decides the interface, unless the
  // input's wiring names one; --interface decides over both.
  receiver::InterfaceKind interface = receiver::kHfFaxInterface;
  // Given by --interface, the input's wiring or a preset; else auto hears it.
  bool interface_given = false;
  // Kept apart from interface because that field can also come from a preset or the wiring; this
  // one is set by --interface alone.
  std::optional<receiver::InterfaceKind> chosen_interface;  // by --interface
  std::uint16_t shift = 0;                                  // the saver's horizontal offset
  std::string screenshot;  // PNG of the monitor at the end; empty for none
  std::string full;        // the full-resolution PNG; empty for none
  ProgressStyle progress = ProgressStyle::kLines;
  OptionList receiver_options;  // applied over the station's settings
  ReceiverFields given;         // the receiver fields the options set; auto settles the rest
};

// Help also returns kExitSuccess, with nothing but the flag set, so the caller must look at help
// before it uses the request. After any other code the request may be only partly filled.
int ParseRequest(std::span<char* const> args, DecodeRequest& request, bool& help) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kDecodeOptions, true, parsed); !status)
    return UsageError(kDecodeCommand, status.text);
  help = parsed.HasFlag("help");
  if (help) return kExitSuccess;
  if (parsed.positional.size() != 1)
    return UsageError(kDecodeCommand,
                      parsed.positional.empty() ? "no INPUT given" : "more than one INPUT given");
  request.input = parsed.positional[0];
  // Raw samples carry no header, so nothing else could tell the rate.
  if (request.input == "-" && !parsed.Value("rate"))
    return UsageError(kDecodeCommand, "standard input needs its sample rate (--rate N)");
  if (const std::string* output = parsed.Value("output")) {
    request.output = *output;
    if (request.output == kStandardOutput) {
      // Picture bytes would only garble a terminal. Refusing here, before anything is received,
      // costs the user no reception.
      if (isatty(STDOUT_FILENO))
        return UsageError(kDecodeCommand,
                          "-o -: standard output is a terminal; send the picture into a pipe "
                          "or a file");
    } else {
      const std::optional<PictureFormat> format = PictureFormatOf(request.output);
      if (!format)
        return UsageError(kDecodeCommand, "'" + request.output +
                                              "': the extension must be .gif, .fig, .tif or .png");
      request.format = *format;
      request.format_given = true;
    }
  }
  // Refused even when the two agree: -o chart.png --format png is an error, because the extension
  // has already set format_given. With -o - or without -o it is still false here.
  if (const std::string* format = parsed.Value("format")) {
    if (request.format_given)
      return UsageError(kDecodeCommand,
                        "--format is for -o - and for a picture named after the date and time; "
                        "the extension of '" +
                            request.output + "' names its format");
    // The dot turns the word into an extension, so "png" is looked up as ".png" by the same
    // function that judges file names.
    const std::optional<PictureFormat> named = PictureFormatOf("." + *format);
    if (!named)
      return UsageError(kDecodeCommand, "--format: '" + *format + "' is not gif, fig, tif or png");
    request.format = *named;
    request.format_given = true;
  }
  if (const std::string* rate = parsed.Value("rate")) {
    request.rate_hz = ParseNumberIn(*rate, kLowestRateHz, kHighestRateHz);
    if (!request.rate_hz)
      return UsageError(kDecodeCommand,
                        "--rate: '" + *rate + "' is not a rate from 1000 to 1000000 Hz");
    // An audio file carries its own rate; --rate is for raw PCM.
    const std::optional<double> file_rate = AudioFileRate(request.input);
    // Only a contradiction is refused: for a file at 11025 Hz, --rate 11025 passes and --rate 8000
    // does not. An input whose rate cannot be told gives an empty value and passes too.
    if (file_rate && *file_rate != *request.rate_hz)
      return UsageError(kDecodeCommand, "--rate " + *rate + ": \"" + request.input +
                                            "\" is audio at " +
                                            std::to_string(static_cast<long>(*file_rate)) +
                                            " Hz; --rate is for raw PCM");
  }
  if (const std::string* display = parsed.Value("display")) {
    if (!vga::ParseCardKind(*display, request.card) || request.card == vga::CardKind::kNone)
      return UsageError(kDecodeCommand, "--display: '" + *display + "' is not vga or ega");
  }
  // Preset, wiring and --interface are looked at in rising order of rank, each overwriting the one
  // before. With --preset meteosat the interface is am, a ",interface=fm" on the input makes it
  // fm, and --interface hf makes it hf. The auto preset is passed over so that it does not count
  // as a choice.
  if (const std::string* preset = LastPreset(parsed.receiver_options);
      preset && *preset != kAutoPreset) {
    request.interface = PresetInterface(*preset);
    request.interface_given = true;
  }
  if (const std::optional<receiver::InterfaceKind> wired = WiredInterface(request.input)) {
    request.interface = *wired;
    request.interface_given = true;
  }
  if (const std::string* interface = parsed.Value("interface")) {
    const std::optional<receiver::InterfaceKind> kind = receiver::ParseInterfaceKind(*interface);
    if (!kind)
      return UsageError(kDecodeCommand,
                        "--interface: '" + *interface + "' is not hf, fm, am or squarer");
    request.interface = *kind;
    request.interface_given = true;
    request.chosen_interface = *kind;
  }
  if (const std::string* shift = parsed.Value("shift")) {
    const std::optional<double> pixels = ParseNumberIn(*shift, 0, kLastShift);
    // Fractions such as 12.5 are refused, which leaves the cast below nothing to round. The upper
    // limit of 639 fits the 16-bit field.
    if (!pixels || *pixels != std::floor(*pixels))
      return UsageError(kDecodeCommand, "--shift: '" + *shift + "' is not a pixel from 0 to 639");
    request.shift = static_cast<std::uint16_t>(*pixels);
  }
  if (const std::string* screenshot = parsed.Value("screenshot")) request.screenshot = *screenshot;
  if (const std::string* full = parsed.Value("full")) {
    // PictureFormatOf gives an empty value for an unknown extension, and that differs from kPng as
    // well, so this one test refuses both.
    if (PictureFormatOf(*full) != PictureFormat::kPng)
      return UsageError(kDecodeCommand, "--full: '" + *full + "': the extension must be .png");
    request.full = *full;
  }
  // --quiet wins over whatever the console can show. The bar needs a console that shows a progress
  // line; otherwise the default of kLines stays.
  if (parsed.HasFlag("quiet")) {
    request.progress = ProgressStyle::kQuiet;
  } else if (console::TheConsole().ShowsProgressLine()) {
    request.progress = ProgressStyle::kBar;
  }
  request.receiver_options = parsed.receiver_options;
  // Works on the request's own copy of the options and also fills request.given, from which auto
  // learns which fields it must leave alone.
  if (const Status status = TakePresetWords(request.receiver_options, request.given); !status)
    return UsageError(kDecodeCommand, status.text);
  return kExitSuccess;
}

// The input as the wiring behind the receiver's port, for the built-in
// settings that fit it.
receiver::StationWiring InputWiring(const DecodeRequest& request) {
  receiver::StationWiring wiring;
  // An input that is no source specification is taken whole as the path of an audio file. A
  // misspelt name is therefore not noticed here.
  if (!receiver::ParseSourceSpec(request.input, wiring.com1))
    wiring.com1 = {receiver::SourceKind::kAudioFile, request.input};
  // The default interface is not written in, so that wiring without a chosen interface does not
  // look as if somebody had chosen one.
  if (request.interface_given) wiring.com1.interface = request.interface;
  return wiring;
}

// A closed pipe makes a write fail with EPIPE instead of raising SIGPIPE,
// for as long as it lives: the progress lines on a closed standard error
// are dropped, and a closed standard output is found by the monitor.
class ClosedPipesIgnored {
 public:
  ClosedPipesIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The former handling goes into previous_, so that the destructor restores exactly that and
    // not merely the default.
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~ClosedPipesIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
  // A copy's destructor would bring back the old handling of SIGPIPE while the first object still
  // counts on it being ignored.
  ClosedPipesIgnored(const ClosedPipesIgnored&) = delete;
  ClosedPipesIgnored& operator=(const ClosedPipesIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// The saved picture's bytes onto standard output. False (errno set) when
// they could not all be written.
bool CopyToStandardOutput(const std::string& path) {
  // The picture is read back from its finished file, so what goes out is byte for byte what the
  // saver wrote.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    // A signal can interrupt the read without anything being wrong; such a call is simply
    // repeated. Any other error ends the copy.
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // A pipe may take less than it is offered: if 65536 bytes were read and 4096 accepted, the
    // next write starts at offset 4096 with the remaining 61440.
    for (ssize_t done = 0; done < got && ok;) {
      const ssize_t put = write(STDOUT_FILENO, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      // A write that takes nothing counts as a failure too; otherwise done would stand still and
      // the loop would never end.
      ok = put > 0;
      if (ok) done += put;
    }
    if (!ok) break;
  }
  // close may change errno, and the caller needs the value of the failed read or write to tell a
  // closed pipe from other errors.
  const int saved_errno = errno;
  close(fd);
  errno = saved_errno;
  return ok;
}

// The full-resolution picture into its pending file.
Status SaveFullPicture(const FullResolution& full, PendingOutput& file, bool quiet) {
  const FullPicture picture = full.Picture();
  // The PNG goes to the temporary path. An error returns before Commit, so an unfinished picture
  // is not put in place under the requested name.
  if (Status status = WriteGreyPng(
          file.temp_path(),
          {.width = picture.width, .rows = picture.rows, .pixel_aspect = picture.PixelAspect()});
      !status)
    return status;
  if (Status status = file.Commit(); !status) return status;
  // Told only after Commit has succeeded, so the line never names a file that was not completed.
  if (!quiet)
    std::fprintf(stderr, "orvex decode: full resolution %d x %zu pixels (IOC %d) in \"%s\"\n",
                 picture.width, picture.rows.size(), picture.ioc, file.path().c_str());
  return {};
}

}  // namespace

const CommandInfo kDecodeCommand{"decode", "Usage: orvex decode INPUT [-o OUTPUT] [OPTION]...",
                                 kDecodeHelp};

// The order of the locals matters as well: they are destroyed in reverse, so the decoder and the
// signal handling, which both refer to the station, are gone before the station is.
int RunDecode(std::span<char* const> args) {
  DecodeRequest request;
  bool help = false;
  if (const int code = ParseRequest(args, request, help); code != kExitSuccess) return code;
  if (help) {
    std::fputs(kDecodeHelp, stdout);
    std::fputs(kReceiverOptionsHelp, stdout);
    return kExitSuccess;
  }

  // Live input arrives at the pace of the real world, so the station follows the host's clock. A
  // recording or a pipe runs on virtual time instead.
  Station station({IsLiveInput(request.input) ? pc::TimeBase::kHost : pc::TimeBase::kVirtual,
                   request.card, false});
  // A signal stops the reception and keeps what was received; a closed
  // standard error silences the progress and nothing more.
  const stop::StopSignals signals(station.stop());
  const ClosedPipesIgnored closed_pipes;
  Status error;
  // The input's wiring is passed in so that the built-in settings suit it. The options follow, and
  // deriving comes last because SaveFormat is read from the derived parameters just below.
  LoadStationSettings(InputWiring(request));
  if (const Status status = ApplyReceiverOptions(request.receiver_options, TheSettings); !status)
    return UsageError(kDecodeCommand, status.text);
  DeriveReceiverParams();
  // Any saving format other than GIF and TIF ends up as FIG. PNG is reached only through an
  // extension or --format.
  if (!request.format_given) {
    // As the station names a picture saved without a name, in its saving format.
    request.format = TheReceiverParams.SaveFormat == kFormatGif   ? PictureFormat::kGif
                     : TheReceiverParams.SaveFormat == kFormatTif ? PictureFormat::kTif
                                                                  : PictureFormat::kFig;
  }

  // Without a name of its own the picture is named when it is saved; the
  // temporary file waits in the current directory. The output is made
  // before the reception, so that one that cannot be written costs nothing.
  const bool to_standard_output = request.output == kStandardOutput;
  // Standard output counts as named later too, because the picture first goes to a file, which is
  // kept under a dated name if the copy cannot be delivered.
  const bool named_later = request.output.empty() || to_standard_output;
  const std::string output_place = named_later ? "./picture" : request.output;
  std::optional<PendingOutput> output =
      PendingOutput::Create(output_place, UpperExtension(request.format), error);
  if (!output) return Failure(kDecodeCommand, "\"" + output_place + "\": " + error.text);
  // An empty value means either that --full was not given or that its file could not be created;
  // the test below tells the two apart by request.full.
  std::optional<PendingOutput> full_output =
      request.full.empty() ? std::nullopt : PendingOutput::Create(request.full, ".PNG", error);
  if (!request.full.empty() && !full_output)
    return Failure(kDecodeCommand, "\"" + request.full + "\": " + error.text);

  // The decoder gets the file descriptor only when the picture goes to standard output, so that a
  // reader going away can end the reception; -1 stands for none. Full resolution is asked for only
  // when its file exists.
  DecoderSetup setup{.input = request.input,
                     .rate_hz = request.rate_hz,
                     .interface = request.interface,
                     .interface_given = request.interface_given,
                     .chosen_interface = request.chosen_interface,
                     .given = request.given,
                     .progress = request.progress,
                     .log = stderr,
                     .picture_fd = to_standard_output ? STDOUT_FILENO : -1,
                     .full_resolution = full_output.has_value(),
                     .shift = request.shift};
  std::unique_ptr<Decoder> decoder = Decoder::Open(station, setup, error);
  if (!decoder) return Failure(kDecodeCommand, error.text);
  // The report has three outcomes to keep apart: a failure ends the run without a picture, no
  // lines at all means there is nothing to save, and a read error after some lines still saves
  // them and is reported at the end.
  const ReceptionReport report = decoder->Receive();
  if (!report.failure.empty()) return Failure(kDecodeCommand, report.failure);
  const std::string& label = decoder->input().label();
  // With nothing received, a failed read is the better explanation and is given in preference to
  // the general text. The return leaves the pending outputs uncommitted.
  if (report.lines == 0) {
    return Failure(kDecodeCommand,
                   label + ": " + (report.read ? NothingReceivedText(report) : report.read.text));
  }
  if (request.progress != ProgressStyle::kQuiet)
    std::fprintf(stderr, "orvex decode: %s\n", EndText(report).c_str());

  // The picture first: a side output that fails must not cost it.
  std::optional<display::Frame> monitor;
  // The frame is taken now, before saving begins, but written only after the picture is on disk.
  if (!request.screenshot.empty()) monitor = decoder->MonitorFrame();
  // A picture named after the date and time never replaces another: it
  // takes the next free name, which is told.
  const std::string dated = named_later ? MakeDefaultImageName() : std::string();
  // Replaces the placeholder "./picture" before the save; the extension is that of the final
  // format, such as ".PNG".
  if (named_later) output->set_path(dated + std::string(UpperExtension(request.format)));
  // The dated name is handed over so that another can be found when it is taken; it is empty when
  // the user named the file. From here on output->path() is the name to use, not dated.
  if (const Status saved = decoder->Save(*output, request.format, request.shift, dated); !saved)
    return Failure(kDecodeCommand, "\"" + output->path() + "\": " + saved.text);
  // Holds the first problem after the save. Later steps still run but do not overwrite it, so one
  // failed side output does not cost the others.
  std::string failure;
  if (to_standard_output) {
    // No copy is tried when the reader went away during the reception. After a complete copy the
    // file has served its purpose and is removed; in every other case it stays and the message
    // names it.
    if (report.end != DecodeEnd::kOutputClosed && CopyToStandardOutput(output->path())) {
      unlink(output->path().c_str());
    } else {
      // If the reception ended because of the closed output no copy was made and errno means
      // nothing, so that case is tested first.
      const std::string why = report.end == DecodeEnd::kOutputClosed || errno == EPIPE
                                  ? "standard output was closed"
                                  : std::string("standard output: ") + std::strerror(errno);
      failure = why + "; the picture received is kept as \"" + output->path() + "\"";
    }
  }
  // Without any full-resolution lines no PNG is written. Using *full_output relies on the decoder
  // having a full picture only when setup.full_resolution asked for one.
  if (const FullResolution* full = decoder->full(); full && full->lines() > 0) {
    if (const Status saved =
            SaveFullPicture(*full, *full_output, request.progress == ProgressStyle::kQuiet);
        !saved && failure.empty())
      failure = "\"" + full_output->path() + "\": " + saved.text + "; the picture is saved";
  }
  // An I/O code, when there is one, gives the more exact text; otherwise the snapshot's own
  // message is used.
  if (monitor) {
    const display::SnapshotResult shot = display::WritePngSnapshot(*monitor, request.screenshot);
    if (!shot.ok && failure.empty())
      failure = "\"" + request.screenshot +
                "\": " + (shot.io_code != 0 ? dos::IoCodeText(shot.io_code) : shot.message) +
                "; the picture is saved";
  }
  // Only without -o. With -o - the name would end up behind the picture's bytes on the same
  // stream.
  if (request.output.empty()) std::printf("%s\n", output->path().c_str());
  // A read that broke off comes last, so a failed copy or side output is reported in its place.
  // Either way the exit code is a failure, although the picture has been saved.
  if (!report.read && failure.empty())
    failure = report.read.text + "; the picture received so far is saved";
  if (!failure.empty()) return Failure(kDecodeCommand, failure);
  return kExitSuccess;
}

}  // namespace orvex
