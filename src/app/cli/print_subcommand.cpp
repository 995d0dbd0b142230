// orvex print: a picture printed as the viewer's "H" prints it, into a
// printer stream (a file, standard output or the station's LPT1), and the
// paper that stream makes rendered as a PNG.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/station/output_file.h"
#include "app/station/page_picture.h"
#include "app/station/station.h"
#include "app/station/station_printer.h"
#include "platform/dos/device_channel.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"
#include "platform/dos/printer_file_sink.h"
#include "platform/dos/printer_sink.h"
#include "print/escp_paper.h"
#include "print/paper_png.h"
#include "print/print_state.h"
#include "screen/display_driver.h"
#include "screen/hard_copy_hook.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr char kPrintHelp[] =
    "Usage: orvex print FILE [-o STREAM | --lpt1 PRINTER] [--png PAGE.png]\n"
    "                        [--printer 9|24] [--format normal|inverted]\n"
    "   or: orvex print --render STREAM --png PAGE.png [--printer 9|24]\n"
    "Prints the picture FILE (.fig, .gif, .tif or .png) as the viewer's \"H\" key\n"
    "does, for an Epson 9-pin or 24-pin dot-matrix printer: the picture shrunk\n"
    "to the printer's aspect, then bands of 8-dot graphics (ESC * 4), 640 dots a\n"
    "line. A picture with the b/w palette prints thresholded, any other dithered\n"
    "in four grey steps. The printer and the format (normal: the dark colours\n"
    "print as ink) are the station's settings unless given here.\n"
    "\n"
    "The printer stream goes to STREAM (a file, replaced only once the stream is\n"
    "whole; a printer device or FIFO, written into; - for standard output),\n"
    "else to the station's LPT1: the printer of the [lpt1] section of orvex.ini\n"
    "in the station directory, or --lpt1; none unless one of them names one.\n"
    "With --render, a stream printed earlier is read instead.\n"
    "\n"
    "Options:\n"
    "  -o, --output STREAM     write the printer stream to STREAM\n"
    "      --lpt1 PRINTER      LPT1 leads to: none, file:PATH (appended),\n"
    "                          device:PATH (/dev/usb/lp0), lp:QUEUE (lp -o raw)\n"
    "      --png PAGE.png      also draw the paper the stream prints: one pixel\n"
    "                          per dot, 80 dots an inch across, 72 (9-pin) or\n"
    "                          60 (24-pin) down\n"
    "      --printer 9|24      the printer: Epson 9-pin or 24-pin\n"
    "      --format normal|inverted\n"
    "                          normal prints the dark colours as ink\n"
    "      --render STREAM     draw a printer stream instead of printing\n"
    "  -h, --help              show this help\n";

// Each entry gives the long name, the one-letter form (0 for none) and whether a value follows.
constexpr OptionSpec kPrintOptions[] = {
    {"output", 'o', true}, {"lpt1", 0, true},   {"png", 0, true},     {"printer", 0, true},
    {"format", 0, true},   {"render", 0, true}, {"help", 'h', false},
};

// A stream to draw is read whole; a printer stream of a page is some 64 KB.
constexpr std::uintmax_t kMaxStreamBytes = 64u << 20;
// A double on purpose: it keeps the division in PaperText from being cut to whole numbers.
constexpr double kTenths = 10.0;

}  // namespace

const CommandInfo kPrintCommand{
    "print", "Usage: orvex print FILE [-o STREAM | --lpt1 PRINTER] [--png PAGE.png]", kPrintHelp};

namespace {

// Changes `kind` only when --printer is given, so the caller must fill it first, here from the
// station's settings. The text is compared exactly: "9" and "24" pass, "09" is refused.
Status TakePrinter(const Arguments& parsed, PrinterKind& kind) {
  const std::string* printer = parsed.Value("printer");
  if (printer == nullptr) return {};
  if (*printer == "9") {
    kind = PrinterKind::k9Pin;
  } else if (*printer == "24") {
    kind = PrinterKind::k24Pin;
  } else {
    return Status::Failed("--printer must be 9 or 24");
  }
  return {};
}

// The paper in words: "640 x 792 dots, 8.0 x 11.0 inches".
std::string PaperText(const Paper& paper, PrinterKind kind) {
  const DotPitch pitch = PaperDotPitch(kind);
  const auto inches = [](int dots, int dpi) {
    // Scaled by ten, rounded and scaled back, which leaves one decimal. At 80 dots an inch 640
    // columns give 6400 / 80 = 80, so "8.0"; at 72 an inch 100 rows give 1000 / 72 = 13.9, rounded
    // to 14, so "1.4".
    const double tenths = std::round(dots * kTenths / dpi) / kTenths;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths);
    return std::string(text);
  };
  return std::to_string(paper.columns) + " x " + std::to_string(paper.rows) + " dots, " +
         inches(paper.columns, pitch.across_dpi) + " x " + inches(paper.rows, pitch.down_dpi) +
         " inches";
}

int DrawPaper(const std::vector<std::uint8_t>& stream, PrinterKind kind, const std::string& png) {
  const Paper paper = RenderPrinterStream(stream, kind);
  if (const Status written = WritePaperPng(paper, kind, png); !written)
    return Failure(kPrintCommand, written.text);
  // Told on standard error as a warning only: the PNG is already written by now, and the exit code
  // stays success even for a stream that breaks off inside a command.
  if (paper.unknown_bytes > 0 || paper.ends_inside_command || paper.dots_dropped > 0) {
    std::fprintf(stderr, "orvex print: %zu bytes not understood, %zu dots off the paper%s\n",
                 paper.unknown_bytes, paper.dots_dropped,
                 paper.ends_inside_command ? ", the stream ends inside a command" : "");
  }
  std::printf("%s: %s\n", png.c_str(), PaperText(paper, kind).c_str());
  return kExitSuccess;
}

// `png` is null when --png was not given. Drawing is all this mode does, so that is a usage error
// and not a run without output.
int RenderStream(const std::string& stream_path, const std::string* png, PrinterKind kind) {
  if (png == nullptr) return UsageError(kPrintCommand, "--render needs --png PAGE.png");
  std::error_code size_error;
  // Asked before reading, so that an oversized file is refused without being taken into memory.
  // The error must be looked at before the size: on failure file_size returns the largest value
  // there is, and a missing file would be reported as too large. A file of exactly 64 << 20 =
  // 67108864 bytes still passes.
  const std::uintmax_t size = std::filesystem::file_size(stream_path, size_error);
  if (size_error) return Failure(kPrintCommand, "\"" + stream_path + "\": " + size_error.message());
  if (size > kMaxStreamBytes)
    return Failure(kPrintCommand, "\"" + stream_path + "\": larger than any page's stream");
  std::ifstream file(stream_path, std::ios::binary);
  const std::vector<std::uint8_t> stream((std::istreambuf_iterator<char>(file)), {});
  // The buffer iterators read past the stream object and leave its state flags alone, so what
  // shows here is a failed open: a file that has a size but may not be read sets the fail bit
  // without the end-of-file bit.
  if (!file && !file.eof())
    return Failure(kPrintCommand, "\"" + stream_path + "\": cannot be read");
  return DrawPaper(stream, kind, *png);
}

// Where the stream goes: a new file (complete or not at all), a printer
// device or FIFO (written into as a printer is, never replaced), standard
// output, or LPT1 as the wiring has it.
struct StreamTarget {
  // Set only when the stream goes to a new file. The sink then writes to its temporary path, and
  // STREAM itself is replaced when RunPrint commits it.
  std::optional<PendingOutput> file;
  // Moved into PrintPage for the printing and null afterwards; `file` and `name` stay usable for
  // the commit and the error text.
  std::unique_ptr<dos::PrinterSink> sink;
  std::string name;
};

// Empty with `error` saying why when the file cannot be made or the wiring
// not be read.
std::optional<StreamTarget> OpenStreamTarget(const std::string* out, const std::string* lpt1,
                                             Status& error) {
  if (out == nullptr) {
    dos::PrinterWiring wiring;
    // A Status reads as true on success, so `!error` is the failing case, and the reason is
    // already in the caller's `error`. A null `lpt1` means that the option was not given.
    if (error = LoadPrinterWiring(lpt1, wiring); !error) return std::nullopt;
    return StreamTarget{std::nullopt, dos::MakePrinterSink(wiring),
                        "LPT1 (" + dos::PrinterWiringText(wiring) + ")"};
  }
  if (*out == "-") {
    return StreamTarget{
        std::nullopt,
        std::make_unique<dos::DescriptorPrinterSink>(STDOUT_FILENO, "standard output"),
        "standard output"};
  }
  dos::OutputTarget found;
  // Only a device that was found without an error is written into directly. Everything else, a
  // failed lookup included, goes on to the pending file below, and its Create then decides whether
  // the path can be used and says why not.
  if (const std::uint16_t code = dos::FindOutputTarget(*out, found);
      code == dos::kIoOk && found.kind == dos::OutputKind::kDevice) {
    return StreamTarget{
        std::nullopt,
        std::make_unique<dos::FilePrinterSink>(found.path, dos::PrinterFileKind::kDevice),
        "\"" + *out + "\""};
  }
  std::optional<PendingOutput> file = PendingOutput::Create(*out, "", error);
  if (!file) {
    error.text = "\"" + *out + "\": " + error.text;
    return std::nullopt;
  }
  // Made before the return moves `file` away, since the temporary path is read from it. The sink
  // writes to that path, so a print that fails halfway does not touch an existing STREAM.
  auto sink =
      std::make_unique<dos::FilePrinterSink>(file->temp_path(), dos::PrinterFileKind::kAppend);
  return StreamTarget{std::move(file), std::move(sink), "\"" + *out + "\""};
}

// Prints the picture on the page as the viewer's "H" does; the bytes that
// reached the printer into `sent`. A failure names the printer's.
Status PrintPage(std::unique_ptr<dos::PrinterSink> printer, std::vector<std::uint8_t>& sent) {
  // The wrapper keeps a copy of the bytes on their way to the real printer, which lets RunPrint
  // draw the paper for a device, a queue or standard output, none of which can be read back.
  auto copying = std::make_unique<dos::CopyingPrinterSink>(std::move(printer));
  // StartPrinter takes over the sink, and this reference is the only way left to reach it. It may
  // be used only until the reset below lets LPT1 go, which is why the bytes and the error text are
  // copied out before that.
  const dos::CopyingPrinterSink& copy = *copying;
  StartPrinter(std::move(copying));
  // A picture with the b/w palette goes out undithered and with the normal flag set, whatever
  // --format or the station's settings say. Any other picture follows HardCopyDither and
  // PrintNormal. CallHardCopy returns true when the print failed.
  const bool black_white = CurrentPalette == FixedBlackWhitePalette;
  const bool failed = black_white ? CallHardCopy(ImageTop, ImageLines, false, true)
                                  : CallHardCopy(ImageTop, ImageLines, HardCopyDither,
                                                 TheReceiverParams.PrintNormal);
  const std::string why = copy.last_error();
  sent = copy.bytes();
  // The channel closed and LPT1 let go: a print queue has its job.
  ThePrintState = {};
  dos::ResetDosDevices();
  if (failed) return Status::Failed(why);
  return {};
}

}  // namespace

// Takes one of two ways. With --render a finished stream is read and drawn, and no station is
// built. Otherwise a station is built, the picture is loaded onto its page and printed, the output
// file is committed, and a PNG, if asked for, is drawn from the bytes just sent.
int RunPrint(std::span<char* const> args) {
  Arguments parsed;
  Status error;
  if (const Status status = ParseArguments(args, kPrintOptions, false, parsed); !status)
    return UsageError(kPrintCommand, status.text);
  if (parsed.HasFlag("help")) return ShowHelp(kPrintCommand);
  const std::string* png = parsed.Value("png");
  const std::string* format = parsed.Value("format");
  const std::string* out = parsed.Value("output");
  const std::string* lpt1 = parsed.Value("lpt1");
  if (const std::string* stream = parsed.Value("render")) {
    if (!parsed.positional.empty() || out != nullptr || lpt1 != nullptr || format != nullptr)
      return UsageError(kPrintCommand, "--render takes only --png and --printer");
    LoadStationSettings();
    // The station's setting is the default, and --printer overrides it. The stream is drawn by the
    // rules of this kind, so it should be the one the stream was printed for.
    PrinterKind kind = TheReceiverParams.Printer24Pin ? PrinterKind::k24Pin : PrinterKind::k9Pin;
    if (const Status status = TakePrinter(parsed, kind); !status)
      return UsageError(kPrintCommand, status.text);
    return RenderStream(*stream, png, kind);
  }
  if (parsed.positional.size() != 1) return UsageError(kPrintCommand, "needs one FILE");
  if (format != nullptr && *format != "normal" && *format != "inverted")
    return UsageError(kPrintCommand, "--format must be normal or inverted");
  if (out != nullptr && lpt1 != nullptr)
    return UsageError(kPrintCommand, "-o and --lpt1 both say where the stream goes");
  // Parsed here only to check the text, and the result is dropped: a mistyped PRINTER thus ends as
  // a usage error before a station is built. OpenStreamTarget gets the same text again and makes
  // the wiring that is used.
  if (lpt1 != nullptr) {
    dos::PrinterWiring wiring;
    if (const Status wired = dos::ParsePrinterWiring(*lpt1, wiring); !wired)
      return UsageError(kPrintCommand, "--lpt1: " + wired.text);
  }
  const std::string& in = parsed.positional[0];
  const std::optional<PictureFormat> in_format = PictureFormatOf(in);
  if (!in_format)
    return Failure(kPrintCommand, "\"" + in + "\": file extension not FIG, GIF, TIF or PNG");

  // Must come before LoadStationSettings, because building a station puts the settings back to
  // their defaults. The --printer and --format overrides follow the loading for the same reason:
  // set earlier, they would be lost.
  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  LoadStationSettings();
  PrinterKind kind = TheReceiverParams.Printer24Pin ? PrinterKind::k24Pin : PrinterKind::k9Pin;
  if (const Status status = TakePrinter(parsed, kind); !status)
    return UsageError(kPrintCommand, status.text);
  if (format != nullptr) TheReceiverParams.PrintNormal = *format == "normal";
  // Opened before the display and the picture, so an output that cannot be written ends the
  // command before any of that work is done.
  std::optional<StreamTarget> target = OpenStreamTarget(out, lpt1, error);
  if (!target) return Failure(kPrintCommand, error.text);

  // The page as the viewer has it: pictures from its top, the VGA's aspect
  // for the printer kind.
  TheReceiverParams.DownToUp = false;
  TheReceiverParams.Printer24Pin = kind == PrinterKind::k24Pin;
  if (station.driver_result() < 0 || station.OpenGraphics() != 0)
    return Failure(kPrintCommand, "the emulated display card cannot show the page");
  if (const Status loaded = LoadPictureFile(in, *in_format); !loaded)
    return Failure(kPrintCommand, "\"" + in + "\": " + loaded.text);
  std::vector<std::uint8_t> sent;
  // Returning here leaves `target->file` uncommitted, so a STREAM from an earlier run stays as it
  // was.
  if (const Status status = PrintPage(std::move(target->sink), sent); !status)
    return Failure(kPrintCommand, target->name + ": printer error: " + status.text);
  // Comes after PrintPage, which has closed the printer channel by then, so the temporary file is
  // whole when it takes STREAM's place. Devices, standard output and LPT1 have no file and nothing
  // to commit.
  if (target->file) {
    if (const Status committed = target->file->Commit(); !committed)
      return Failure(kPrintCommand, "\"" + *out + "\": " + committed.text);
  }
  if (png != nullptr) return DrawPaper(sent, kind, *png);
  return kExitSuccess;
}

}  // namespace orvex
