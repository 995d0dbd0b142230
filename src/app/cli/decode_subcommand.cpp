// orvex decode: a recording or a live input straight to a picture file, with
// the station's own capture on the page of a headless screen image.
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/station/grey_png.h"
#include "app/station/output_file.h"
#include "app/station/page_picture.h"
#include "app/station/station.h"
#include "capture/capture_run.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "decode/auto_receiver.h"
#include "decode/decode_input.h"
#include "decode/decode_monitor.h"
#include "decode/full_resolution.h"
#include "decode/look_ahead.h"
#include "decode/receiver_options.h"
#include "decode/receiver_presets.h"
#include "files/image_name.h"
#include "platform/console/console.h"
#include "platform/display/station_display.h"
#include "platform/dos/dos_file.h"
#include "platform/receiver/wiring/source_spec.h"
#include "platform/stop/stop_signal.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr char kDecodeHelp[] =
    "Usage: orvex decode INPUT [-o OUTPUT] [OPTION]...\n"
    "Receives one fax transmission from INPUT with the station's receiver and\n"
    "saves the picture as OUTPUT; without -o, under the date and time (DDMMHHMM)\n"
    "in the current directory, in the station's saving format. The end of the\n"
    "input ends the reception and keeps what was received; so do Ctrl+C,\n"
    "SIGTERM, SIGHUP and a closed standard error.\n"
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
    "  the clock          the one that makes the lines straight\n"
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
    "OUTPUT: .gif, .fig, .tif or .png, chosen by its extension (any case).\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE    the picture file to write\n"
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

constexpr OptionSpec kDecodeOptions[] = {
    {"output", 'o', true},  {"rate", 0, true},    {"display", 0, true},
    {"interface", 0, true}, {"shift", 0, true},   {"screenshot", 0, true},
    {"quiet", 'q', false},  {"help", 'h', false}, {"full", 0, true},
};

constexpr double kLowestRateHz = 1000;
// The rows a capture fills before the page is full: ImageTop to 798.
constexpr std::uint16_t kCaptureRows = kPagePictureRows - 1;
constexpr double kHighestRateHz = 1'000'000;
constexpr double kLastShift = 639;
constexpr double kFastestLinesPerMinute = 240;

struct DecodeRequest {
  std::string input;
  std::string output;  // empty: named after the date and time when saved
  PictureFormat format = PictureFormat::kGif;
  std::optional<double> rate_hz;
  vga::CardKind card = vga::CardKind::kVga;
  // The preset's kind of transmission decides the interface, unless the
  // input's wiring names one; --interface decides over both.
  receiver::InterfaceKind interface = receiver::kHfFaxInterface;
  // Given by --interface, the input's wiring or a preset; else auto hears it.
  bool interface_given = false;
  std::optional<receiver::InterfaceKind> chosen_interface;  // by --interface
  std::uint16_t shift = 0;                                  // the saver's horizontal offset
  std::string screenshot;  // PNG of the monitor at the end; empty for none
  std::string full;        // the full-resolution PNG; empty for none
  ProgressStyle progress = ProgressStyle::kLines;
  OptionList receiver_options;  // applied over the station's settings
  ReceiverFields given;         // the receiver fields the options set; auto settles the rest
};

// What was not heard when a reception ended before its first picture line.
std::string NothingReceivedText(DecodeStage stage, bool stop_requested) {
  if (stop_requested) return "stopped before any picture line was received";
  if (SamplesRead == 0) return "no signal heard in the input";
  const ReceiverParams& params = TheReceiverParams;
  if (stage <= DecodeStage::kStartTone && params.StartToneEnabled)
    return "no start tone heard; try --start-tone off";
  if (stage == DecodeStage::kPhasing)
    return "no phasing heard before the input ended; try --phasing none";
  return "the input ended before any picture line was received";
}

std::string EndText(std::uint8_t result_key, bool stop_requested) {
  const std::string lines = std::to_string(ImageLines) + " picture lines received";
  if (stop_requested) return lines + "; stopped";
  if (result_key == kKeyEnter) return lines + "; the input ended";
  if (ImageLines >= kCaptureRows) return lines + "; the page is full";
  return lines + "; stop tone heard";
}

// The preset that wins when several are given.
const std::string* LastPreset(const OptionList& options) {
  const std::string* preset = nullptr;
  for (const auto& [name, value] : options)
    if (name == "preset") preset = &value;
  return preset;
}

// The presets that are not the receiver dialog's: "auto", the default, and
// "station", the station's settings as they are. Taken out of `options`.
Status TakePresetWords(OptionList& options, ReceiverFields& given) {
  bool station = false;
  std::erase_if(options, [&](const auto& option) {
    if (option.first != "preset") return false;
    if (option.second == kAutoPreset) return true;
    if (option.second == kStationPreset) return station = true;
    return false;
  });
  for (const auto& [name, value] : options) {
    if (name == "preset" && !FindReceiverPreset(value)) {
      return Status::Failed("--preset: '" + value + "' is not one of auto|station|" +
                            PresetNames());
    }
  }
  given = GivenReceiverFields(options);
  if (station) given.set();
  return {};
}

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
  if (request.input == "-" && !parsed.Value("rate"))
    return UsageError(kDecodeCommand, "standard input needs its sample rate (--rate N)");
  if (const std::string* output = parsed.Value("output")) {
    request.output = *output;
    const std::optional<PictureFormat> format = PictureFormatOf(request.output);
    if (!format)
      return UsageError(kDecodeCommand,
                        "'" + request.output + "': the extension must be .gif, .fig, .tif or .png");
    request.format = *format;
  }
  if (const std::string* rate = parsed.Value("rate")) {
    request.rate_hz = ParseNumberIn(*rate, kLowestRateHz, kHighestRateHz);
    if (!request.rate_hz)
      return UsageError(kDecodeCommand,
                        "--rate: '" + *rate + "' is not a rate from 1000 to 1000000 Hz");
    // An audio file carries its own rate; --rate is for raw PCM.
    const std::optional<double> file_rate = AudioFileRate(request.input);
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
    if (!pixels || *pixels != std::floor(*pixels))
      return UsageError(kDecodeCommand, "--shift: '" + *shift + "' is not a pixel from 0 to 639");
    request.shift = static_cast<std::uint16_t>(*pixels);
  }
  if (const std::string* screenshot = parsed.Value("screenshot")) request.screenshot = *screenshot;
  if (const std::string* full = parsed.Value("full")) {
    if (PictureFormatOf(*full) != PictureFormat::kPng)
      return UsageError(kDecodeCommand, "--full: '" + *full + "': the extension must be .png");
    request.full = *full;
  }
  if (parsed.HasFlag("quiet")) {
    request.progress = ProgressStyle::kQuiet;
  } else if (console::TheConsole().ShowsProgressLine()) {
    request.progress = ProgressStyle::kBar;
  }
  request.receiver_options = parsed.receiver_options;
  if (const Status status = TakePresetWords(request.receiver_options, request.given); !status)
    return UsageError(kDecodeCommand, status.text);
  return kExitSuccess;
}

// The input as the wiring behind the receiver's port, for the built-in
// settings that fit it.
receiver::StationWiring InputWiring(const DecodeRequest& request) {
  receiver::StationWiring wiring;
  if (!receiver::ParseSourceSpec(request.input, wiring.com1))
    wiring.com1 = {receiver::SourceKind::kAudioFile, request.input};
  if (request.interface_given) wiring.com1.interface = request.interface;
  return wiring;
}

bool KeepLookingAhead() {
  return !StopSignalled();
}

// Settles what the user left to auto from the start of the input. Returns
// the start tone heard there (Hz), 0 for none.
double SettleFromInput(DecodeInput& input, const DecodeRequest& request,
                       receiver::SourceOptions& options) {
  if (request.given.all()) return 0;
  std::string line;
  double start_tone_hz = 0;
  if (receiver::LookAheadReader* reader = input.look_ahead()) {
    LookAheadSetup setup{.interface = options.interface,
                         .interface_given = request.interface_given,
                         .both_edges = TheReceiverParams.BothEdges,
                         .keep_reading = &KeepLookingAhead};
    // Black and white not given are to be measured: until then the
    // interface listens where radio-fax sends them.
    const receiver::InterfaceParams hf_fax;
    if (!request.given.test(Bit(ReceiverField::kBlack))) setup.interface.black_hz = hf_fax.black_hz;
    if (!request.given.test(Bit(ReceiverField::kWhite))) setup.interface.white_hz = hf_fax.white_hz;
    // A line rate not given is to be measured too: until then the interface
    // smooths no more than the fastest rate allows, whatever the station's
    // settings say, so that the phasing pulses keep their edges.
    if (!request.given.test(Bit(ReceiverField::kLinesPerMinute)))
      setup.interface.lines_per_minute = kFastestLinesPerMinute;
    const LookAheadResult ahead = LookAhead(*reader, setup);
    const std::string interface_words =
        request.interface_given ? "" : InterfaceWords(ahead.interface, ahead.heard);
    const AutoSettled settled = SettleReceiver(ahead.survey, ahead.sample_rate_hz, request.given,
                                               interface_words, TheSettings);
    DeriveReceiverParams();
    // The reception's interface, tuned to what was settled.
    const receiver::InterfaceKind kind = ahead.interface;
    options = StationSourceOptions(TheReceiverParams);
    options.interface.kind = kind;
    input.SetInterface(options.interface);
    reader->Skip(settled.skip_samples);
    line = settled.line;
    if (ahead.survey.start_tone) start_tone_hz = ahead.survey.start_tone->tone_hz;
  } else if (input.live) {
    line = "auto: a live input cannot be looked ahead into; the station's settings";
  }
  if (!line.empty() && request.progress != ProgressStyle::kQuiet)
    std::fprintf(stderr, "orvex decode: %s\n", line.c_str());
  return start_tone_hz;
}

struct Reception {
  std::uint8_t result_key = 0;
  DecodeStage stage = DecodeStage::kStarting;  // the furthest reached
  bool stop_requested = false;
};

// The capture with the input behind the settings' port, watched; `full`
// (when not null) listens to the port's edges and the capture's lines.
Reception Receive(Station& station, DecodeInput& input, ProgressStyle progress,
                  FullResolution* full) {
  const int port = TheReceiverParams.ComPort;
  station.SetSource(port, std::move(input.source));
  SetSourceEndedProbe(&SignalSourceEnded, &station.source(port));
  if (full) {
    station.ListenToDsr(port, full);
    SetLineHook(&FullResolution::LineHook, full);
  }
  station.ConnectSources();
  Reception reception;
  {
    DecodeMonitor monitor(station.machine(), input, progress, stderr);
    std::uint16_t pan_x = 0;
    reception.result_key = Capture(pan_x, CaptureAspect);
    reception.stage = monitor.Finish();
    // A signal during a read from a pipe may end the input before the
    // monitor passes the stop on.
    reception.stop_requested = monitor.stop_requested() || StopSignalled();
  }
  SetSourceEndedProbe(nullptr, nullptr);
  station.DisconnectSources();
  if (full) {
    SetLineHook(nullptr, nullptr);
    station.ListenToDsr(port, nullptr);
    full->Finish(TheSampleClock.last_read);
  }
  return reception;
}

// The full-resolution picture into its pending file.
Status SaveFullPicture(const FullResolution& full, PendingOutput& file, bool quiet) {
  const FullPicture picture = full.Picture();
  if (Status status = WriteGreyPng(
          file.temp_path(),
          {.width = picture.width, .rows = picture.rows, .pixel_aspect = picture.PixelAspect()});
      !status)
    return status;
  if (Status status = file.Commit(); !status) return status;
  if (!quiet)
    std::fprintf(stderr, "orvex decode: full resolution %d x %zu pixels (IOC %d) in \"%s\"\n",
                 picture.width, picture.rows.size(), picture.ioc, file.path().c_str());
  return {};
}

}  // namespace

const CommandInfo kDecodeCommand{"decode", "Usage: orvex decode INPUT [-o OUTPUT] [OPTION]...",
                                 kDecodeHelp};

int RunDecode(std::span<char* const> args) {
  DecodeRequest request;
  bool help = false;
  if (const int code = ParseRequest(args, request, help); code != kExitSuccess) return code;
  if (help) {
    std::fputs(kDecodeHelp, stdout);
    std::fputs(kReceiverOptionsHelp, stdout);
    return kExitSuccess;
  }

  Station station({IsLiveInput(request.input) ? pc::TimeBase::kHost : pc::TimeBase::kVirtual,
                   request.card, false});
  Status error;
  LoadStationSettings(InputWiring(request));
  if (const Status status = ApplyReceiverOptions(request.receiver_options, TheSettings); !status)
    return UsageError(kDecodeCommand, status.text);
  DeriveReceiverParams();
  if (request.output.empty()) {
    // As the station names a picture saved without a name, in its saving format.
    request.format = TheReceiverParams.SaveFormat == kFormatGif   ? PictureFormat::kGif
                     : TheReceiverParams.SaveFormat == kFormatTif ? PictureFormat::kTif
                                                                  : PictureFormat::kFig;
  }

  DecodeInput input;
  receiver::SourceOptions options = StationSourceOptions(TheReceiverParams);
  options.interface.kind = request.interface;
  options.chosen_interface = request.chosen_interface;
  if (const Status opened = OpenDecodeInput(request.input, request.rate_hz, options, input);
      !opened)
    return Failure(kDecodeCommand, opened.text);
  // Without -o the picture is named when it is saved; the temporary file
  // waits in the current directory.
  const std::string output_place = request.output.empty() ? "./picture" : request.output;
  std::optional<PendingOutput> output =
      PendingOutput::Create(output_place, UpperExtension(request.format), error);
  if (!output) return Failure(kDecodeCommand, "\"" + output_place + "\": " + error.text);
  std::optional<PendingOutput> full_output =
      request.full.empty() ? std::nullopt : PendingOutput::Create(request.full, ".PNG", error);
  if (!request.full.empty() && !full_output)
    return Failure(kDecodeCommand, "\"" + request.full + "\": " + error.text);
  const StopSignalScope stop_signals;
  if (request.input == "-") EndInputOnStop(STDIN_FILENO);
  const double start_tone_hz = SettleFromInput(input, request, options);
  // The width the start tone announces (or the station waits for).
  std::optional<FullResolution> full;
  if (full_output) {
    const int ioc =
        IocOfStartTone(start_tone_hz > 0 ? start_tone_hz : TheReceiverParams.StartToneHz);
    full.emplace(FullResolutionFor(TheReceiverParams, ioc, request.shift));
  }

  if (station.driver_result() < 0 || station.OpenGraphics() != 0)
    return Failure(kDecodeCommand, "the emulated display card cannot show the page");
  const Reception reception = Receive(station, input, request.progress, full ? &*full : nullptr);
  if (!request.screenshot.empty()) {
    const display::SnapshotResult shot =
        display::WriteScreenshot(station.card(), request.screenshot);
    if (!shot.ok)
      return Failure(kDecodeCommand,
                     "\"" + request.screenshot + "\": " +
                         (shot.io_code != 0 ? dos::IoCodeText(shot.io_code) : shot.message));
  }

  const Status read = input.ReadStatus();
  if (ImageLines == 0) {
    return Failure(
        kDecodeCommand,
        input.label + ": " +
            (read ? NothingReceivedText(reception.stage, reception.stop_requested) : read.text));
  }
  if (request.progress != ProgressStyle::kQuiet)
    std::fprintf(stderr, "orvex decode: %s\n",
                 EndText(reception.result_key, reception.stop_requested).c_str());
  if (request.output.empty())
    output->set_path(MakeDefaultImageName() + std::string(UpperExtension(request.format)));
  if (const Status saved = SavePictureFile(*output, request.format, request.shift); !saved)
    return Failure(kDecodeCommand, "\"" + output->path() + "\": " + saved.text);
  if (const Status status = output->Commit(); !status)
    return Failure(kDecodeCommand, "\"" + output->path() + "\": " + status.text);
  if (full && full->lines() > 0) {
    if (const Status saved =
            SaveFullPicture(*full, *full_output, request.progress == ProgressStyle::kQuiet);
        !saved)
      return Failure(kDecodeCommand, "\"" + full_output->path() + "\": " + saved.text);
  }
  if (!read) return Failure(kDecodeCommand, read.text + "; the picture received so far is saved");
  return kExitSuccess;
}

}  // namespace orvex
