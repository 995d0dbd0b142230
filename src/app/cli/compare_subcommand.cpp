// orvex compare: how closely a received picture matches the picture that
// was sent (by default the built-in test chart), for the demonstration and
// for scripts that check a station.
#include <cstdio>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/station/picture_reader.h"
#include "app/station/png_picture.h"
#include "app/station/station.h"
#include "decode/picture_match.h"
#include "decode/receiver_options.h"
#include "files/tif_format.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/vga/card_kind.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// Measures how closely a received picture matches the one that was sent, prints the figures and
// turns them into an exit code. RunCompare fills the received and the sent pixels from files or
// from the built-in pictures and hands both to MatchPicture. The row geometry for that match comes
// from the globals TheReceiverParams and CaptureAspect, so a station is built and its settings are
// loaded, overlaid with the options and derived before any comparison. Nothing is received here;
// the station serves only its settings and its emulated card.
constexpr char kCompareHelp[] =
    "Usage: orvex compare RECEIVED [SENT] [OPTION]...\n"
    "Compares a received picture with the picture that was sent (the built-in\n"
    "test chart when SENT is left out or 'chart', the built-in picture of smooth\n"
    "greys for 'clouds'), using the capture's own row model: give the receiver\n"
    "options and --display of the decode. Prints the share of pixels within one\n"
    "grey level of what was sent and, for the chart, the level found on every\n"
    "step of its grey wedges.\n"
    "\n"
    "Options:\n"
    "  --display vga|ega     the card of the decode (vga)\n"
    "  --min PERCENT         fail (exit 1) when fewer pixels match\n"
    "  --diff FILE.png       write where they differ: black more than one level\n"
    "                        off, white within one, grey not compared\n"
    "  -h, --help            show this help\n";

// Each entry is the long name, the short letter (0 when there is none) and whether a value
// follows. The receiver options are not listed: they arrive in parsed.receiver_options.
constexpr OptionSpec kCompareOptions[] = {
    {"display", 0, true}, {"min", 0, true}, {"diff", 0, true}, {"help", 'h', false}};

// The separator depends on whether text is still empty, so there is no leading or trailing blank:
// 0, 5, 15 becomes "0 5 15", and an empty list gives an empty string.
std::string Levels(const std::vector<int>& levels) {
  std::string text;
  for (const int level : levels)
    text += (text.empty() ? "" : " ") + std::to_string(level);
  return text;
}

}  // namespace

const CommandInfo kCompareCommand{"compare", "Usage: orvex compare RECEIVED [SENT] [OPTION]...",
                                  kCompareHelp};

// Wrong arguments end in UsageError, unreadable files and an unusable card in Failure. A completed
// comparison returns kExitFailure only when the match falls short of --min.
int RunCompare(std::span<char* const> args) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kCompareOptions, true, parsed); !status)
    return UsageError(kCompareCommand, status.text);
  // Tested before the count of names, so that --help works with no picture given.
  if (parsed.HasFlag("help")) {
    std::fputs(kCompareHelp, stdout);
    std::fputs(kReceiverOptionsHelp, stdout);
    return kExitSuccess;
  }
  if (parsed.positional.empty() || parsed.positional.size() > 2)
    return UsageError(kCompareCommand, "needs RECEIVED and at most one SENT");
  vga::CardKind card = vga::CardKind::kVga;
  if (const std::string* display = parsed.Value("display")) {
    // ParseCardKind can succeed with kNone, which is refused as well because the comparison needs
    // a card with a page.
    if (!vga::ParseCardKind(*display, card) || card == vga::CardKind::kNone)
      return UsageError(kCompareCommand, "--display: '" + *display + "' is not vga or ega");
  }
  // Stays 0 without --min, a threshold that no share of pixels can fall below.
  double min_percent = 0;
  if (const std::string* min = parsed.Value("min")) {
    const std::optional<double> value = ParseNumberIn(*min, 0, 100);
    if (!value) return UsageError(kCompareCommand, "--min: '" + *min + "' is not a percentage");
    min_percent = *value;
  }
  // The screen's aspect as the capture used it.
  Station station({pc::TimeBase::kVirtual, card, false});
  // The order matters: the options are laid over the loaded settings, and the parameters are
  // derived last so that GeometryFor sees both.
  LoadStationSettings();
  if (const Status status = ApplyReceiverOptions(parsed.receiver_options, TheSettings); !status)
    return UsageError(kCompareCommand, status.text);
  DeriveReceiverParams();

  const std::string& received_name = parsed.positional[0];
  // Leaving SENT out is the same as writing "chart". This word and "clouds" are matched exactly
  // before any extension is looked at, so neither is ever opened as a file.
  const std::string sent_name = parsed.positional.size() == 2 ? parsed.positional[1] : "chart";
  const bool chart = sent_name == "chart";
  IndexedPicture received;
  IndexedPicture sent;
  const std::optional<PictureFormat> received_format = PictureFormatOf(received_name);
  if (!received_format)
    return Failure(kCompareCommand,
                   "\"" + received_name + "\": file extension not FIG, GIF, TIF or PNG");
  if (const Status status = ReadPictureFile(received_name, *received_format, received); !status)
    return Failure(kCompareCommand, "\"" + received_name + "\": " + status.text);
  // The built-in pictures fill only the pixels and leave the palette alone, which is enough
  // because MatchPicture is given pixels and no palette.
  if (chart) {
    sent.pixels = receiver::TestChart();
  } else if (sent_name == "clouds") {
    sent.pixels = receiver::CloudPicture();
  } else {
    const std::optional<PictureFormat> sent_format = PictureFormatOf(sent_name);
    if (!sent_format)
      return Failure(kCompareCommand,
                     "\"" + sent_name + "\": file extension not FIG, GIF, TIF or PNG");
    if (const Status status = ReadPictureFile(sent_name, *sent_format, sent); !status)
      return Failure(kCompareCommand, "\"" + sent_name + "\": " + status.text);
  }

  // A negative driver result already decides the matter, and OpenGraphics is then not called.
  if (station.driver_result() < 0 || station.OpenGraphics() != 0)
    return Failure(kCompareCommand, "the emulated display card cannot show the page");
  // The chart's layout tells the matcher where the wedges are. Any other picture passes null, and
  // the wedge lines further down are then skipped.
  const PictureMatch match =
      MatchPicture(received.pixels, sent.pixels, GeometryFor(TheReceiverParams, CaptureAspect),
                   chart ? &receiver::kTestChartLayout : nullptr);
  if (!match.aligned) return Failure(kCompareCommand, "the pictures have no rows in common");
  const double percent = 100 * match.within_one_level;
  std::printf("%.1f%% of the pixels within one grey level of the %s (%zu compared)\n", percent,
              chart ? "test chart" : "picture sent", match.compared_pixels);
  std::printf("%.1f%% with transitions allowed one pixel off\n", 100 * match.within_one_pixel);
  std::printf("%.1f%% of the pixels away from transitions (%zu of them)\n",
              100 * match.flat_within_one_level, match.flat_pixels);
  if (chart) {
    std::printf("grey wedge steps: %s\n", Levels(match.wedge_levels).c_str());
    std::printf("reversed wedge:   %s\n", Levels(match.reverse_wedge_levels).c_str());
    std::printf("every step at its own level: %s\n", match.WedgesAtTheirLevels() ? "yes" : "no");
  }
  // Written before the threshold is judged, so a comparison that fails --min still leaves its map
  // behind.
  if (const std::string* diff = parsed.Value("diff")) {
    IndexedPicture map{match.differences, GreyRampPalette};
    if (const Status status = WritePngPicture(*diff, map); !status)
      return Failure(kCompareCommand, "\"" + *diff + "\": " + status.text);
  }
  // The margin absorbs floating-point rounding: 100 * 0.29 comes out just under 29 and would
  // otherwise fail --min 29. The unrounded share is tested, so 94.96 is printed as 95.0 and still
  // fails --min 95.
  return percent + 1e-9 < min_percent ? kExitFailure : kExitSuccess;
}

}  // namespace orvex
