// orvex convert: a picture file into another format, through the page of a
// headless screen image with the station's own loaders and savers.
#include <cstdio>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/station/page_picture.h"
#include "app/station/picture_reader.h"
#include "app/station/png_picture.h"
#include "app/station/station.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// Converts a picture by loading it onto the page of an emulated VGA card and saving that page in
// the other format. The page is the state that LoadPictureFile and SavePictureFile share, so its
// width and rows limit what survives, and FitText words that loss for the user. RunConvert settles
// both formats from the extensions first, then opens the screen, loads, and only then creates the
// output, which Commit completes as the last step.
constexpr char kConvertHelp[] =
    "Usage: orvex convert IN OUT\n"
    "Loads the picture IN with the station's own readers and saves it as OUT\n"
    "with its savers. The formats follow the extensions (any case): .fig, .gif\n"
    "(GIF87a), .tif (4-bit grey) and .png. A picture keeps at most the 790 rows\n"
    "of 640 pixels that the page holds: a wider one is cropped, a narrower one\n"
    "padded with colour 0 (one line on standard error says so).\n"
    "\n"
    "Options:\n"
    "  -h, --help    show this help\n";

constexpr OptionSpec kConvertOptions[] = {{"help", 'h', false}};

// What the page does to a picture of `size`, in one line; empty when it
// fits as it is.
std::string FitText(const PictureSize& size) {
  // A picture of 800 x 1000 gives "800 x 1000 pixels, cropped to the page's 640 pixels a line;
  // cropped to the page's 790 rows". One of 640 x 400 gives nothing, since fewer rows than the
  // page holds are not remarked on.
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (size.width > kPagePictureWidth) add("cropped to the page's 640 pixels a line");
  if (size.width < kPagePictureWidth) add("padded to the page's 640 pixels a line with colour 0");
  if (size.height > kPagePictureRows) add("cropped to the page's 790 rows");
  if (text.empty()) return text;
  return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels, " + text;
}

}  // namespace

const CommandInfo kConvertCommand{"convert", "Usage: orvex convert IN OUT", kConvertHelp};

int RunConvert(std::span<char* const> args) {
  Arguments parsed;
  Status error;
  if (const Status status = ParseArguments(args, kConvertOptions, false, parsed); !status)
    return UsageError(kConvertCommand, status.text);
  if (parsed.HasFlag("help")) return ShowHelp(kConvertCommand);
  if (parsed.positional.size() != 2) return UsageError(kConvertCommand, "needs IN and OUT");
  const std::string& in = parsed.positional[0];
  const std::string& out = parsed.positional[1];
  // Both extensions are judged before a station is built. A bad OUT is a usage error, a bad IN an
  // ordinary failure.
  const std::optional<PictureFormat> out_format = PictureFormatOf(out);
  if (!out_format)
    return UsageError(kConvertCommand,
                      "'" + out + "': the extension must be .fig, .gif, .tif or .png");
  const std::optional<PictureFormat> in_format = PictureFormatOf(in);
  if (!in_format)
    return Failure(kConvertCommand, "\"" + in + "\": file extension not FIG, GIF, TIF or PNG");

  Station station({pc::TimeBase::kVirtual, vga::CardKind::kVga, false});
  // DownToUp is forced after this call, so that nothing loaded here can turn the direction round
  // again.
  LoadStationSettings();
  // Pictures on the page start at its top, as in the viewer.
  TheReceiverParams.DownToUp = false;
  if (station.driver_result() < 0 || station.OpenGraphics() != 0)
    return Failure(kConvertCommand, "the emulated display card cannot show the page");
  PictureSize size;
  // A size that cannot be read is no error yet: the load below meets the same file and reports
  // what is wrong with it. A refusal ends the conversion, while the fit text is only a remark and
  // the work goes on.
  if (ReadPictureSize(in, *in_format, size)) {
    if (const std::string refusal = PictureSizeRefusal(size.width, size.height); !refusal.empty())
      return Failure(kConvertCommand, "\"" + in + "\": " + refusal);
    if (const std::string fit = FitText(size); !fit.empty())
      std::fprintf(stderr, "orvex convert: \"%s\": %s\n", in.c_str(), fit.c_str());
  }
  if (const Status loaded = LoadPictureFile(in, *in_format); !loaded)
    return Failure(kConvertCommand, "\"" + in + "\": " + loaded.text);
  // Created only after the picture has loaded, so an unreadable IN never gets as far as an output.
  // A failed save returns before Commit.
  std::optional<PendingOutput> output =
      PendingOutput::Create(out, UpperExtension(*out_format), error);
  if (!output) return Failure(kConvertCommand, "\"" + out + "\": " + error.text);
  if (const Status saved = SavePictureFile(*output, *out_format); !saved)
    return Failure(kConvertCommand, "\"" + out + "\": " + saved.text);
  if (const Status status = output->Commit(); !status)
    return Failure(kConvertCommand, "\"" + out + "\": " + status.text);
  return kExitSuccess;
}

}  // namespace orvex
