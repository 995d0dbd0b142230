// orvex transmit: the built-in test transmitter as a command, a picture in
// and fax audio out (a WAV file, or raw 16-bit PCM on standard output).
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/station/output_file.h"
#include "app/station/picture_reader.h"
#include "capture/result_text.h"
#include "platform/dos/dos_file.h"
#include "platform/receiver/transmitter/audio_format.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/receiver/transmitter/wav_writer.h"

namespace orvex {
namespace {

constexpr char kTransmitHelp[] =
    "Usage: orvex transmit PICTURE -o OUT.wav [OPTION]...\n"
    "Sends PICTURE through the station's test transmitter: start tone, phasing\n"
    "lines, one line per picture row, stop tone, as mono audio.\n"
    "\n"
    "PICTURE: a .FIG, .GIF, .TIF or .PNG file (colour index = grey level, 0 black,\n"
    "15 white; other PNGs by their brightness), 'chart' for the built-in test chart,\n"
    "or 'clouds' for the built-in picture of smooth greys.\n"
    "OUT: an audio file in the format its extension names, as libsndfile writes it\n"
    "(.wav, .flac, .ogg, .opus, .aiff, .mp3, .au, .caf, .w64, .raw, ...), or - for\n"
    "raw signed 16-bit little-endian PCM on standard output.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE          where the audio goes\n"
    "  --lpm 60|120|240           lines per minute (120)\n"
    "  --black HZ  --white HZ     the frequencies of black and white (1500, 2300)\n"
    "  --phasing black|white|none the colour of the phasing pulse (white)\n"
    "  --start-tone on|off|300|675  the start tone: on is 300 Hz (IOC 576), 675 Hz\n"
    "                             comes before IOC 288 transmissions (on)\n"
    "  --stop-tone off|450|200    the stop tone (450)\n"
    "  --rate HZ                  samples a second (11025)\n"
    "  --snr DB                   add white noise at this signal-to-noise ratio\n"
    "  --ppm PPM                  the transmitter's clock error (0)\n"
    "  --seed N                   the noise's seed (a different noise every run)\n"
    "  --am                       a weather satellite's APT instead: each row one line\n"
    "                             of 2080 words with sync A and B, two lines a second,\n"
    "                             on a 2400 Hz AM subcarrier, no tones, no phasing\n"
    "  -h, --help                 show this help\n";

// The last field says whether the option takes a value. The two without one, am and help, are read
// with HasFlag, the others with Value.
constexpr OptionSpec kTransmitOptions[] = {
    {"output", 'o', true}, {"lpm", 0, true},        {"black", 0, true},     {"white", 0, true},
    {"phasing", 0, true},  {"start-tone", 0, true}, {"stop-tone", 0, true}, {"rate", 0, true},
    {"snr", 0, true},      {"ppm", 0, true},        {"seed", 0, true},      {"am", 0, false},
    {"help", 'h', false},
};

// What an APT transmission fixes.
constexpr std::string_view kNotForApt[] = {"lpm",     "black",      "white",
                                           "phasing", "start-tone", "stop-tone"};

// One numeric option: its inclusive limits and the words that finish its error message. --rate
// 3999 gives "'3999' is not a sample rate from 4000 to 192000 Hz". The limits stand in the numbers
// and again in the text, so both must be changed together.
struct NumberOption {
  std::string_view name;
  double low;
  double high;
  std::string_view what;
};

constexpr NumberOption kBlack{"black", 100, 20000, "frequency from 100 to 20000 Hz"};
constexpr NumberOption kWhite{"white", 100, 20000, "frequency from 100 to 20000 Hz"};
constexpr NumberOption kRate{"rate", 4000, 192000, "sample rate from 4000 to 192000 Hz"};
constexpr NumberOption kSnr{"snr", -30, 120, "signal-to-noise ratio from -30 to 120 dB"};
constexpr NumberOption kPpm{"ppm", -10000, 10000, "clock error from -10000 to 10000 ppm"};
// The upper limit is the largest 32-bit value, so the cast in TakeCommonParams cannot overflow;
// the lower limit leaves -1 free there to mean that no seed was given.
constexpr NumberOption kSeed{"seed", 0, std::numeric_limits<std::uint32_t>::max(),
                             "seed from 0 to 4294967295"};

constexpr std::size_t kBlockSamples = 4096;
// One transmission's lines at most: a chart of 20 minutes at 120 lpm has
// 2400; more would fill the disk with hours of audio.
constexpr std::size_t kMaxTransmitLines = 4096;
// The highest frequency must stay well below half the sample rate.
constexpr double kNyquistMargin = 0.45;

// An absent option is a success that leaves value alone, so whatever the caller put there
// beforehand is the default. A failure leaves it alone too.
Status TakeNumber(const Arguments& parsed, const NumberOption& option, double& value) {
  const std::string* text = parsed.Value(option.name);
  if (!text) return {};
  const std::optional<double> number = ParseNumberIn(*text, option.low, option.high);
  if (!number) {
    return Status::Failed("--" + std::string(option.name) + ": '" + *text + "' is not a " +
                          std::string(option.what));
  }
  value = *number;
  return {};
}

// Sets index to the position of the option's word in words, which the callers use to look up a
// table or an enumerator. An absent option keeps the caller's index as the default. The comparison
// is exact, so capitals do not match.
Status TakeWord(const Arguments& parsed, std::string_view name,
                std::initializer_list<std::string_view> words, int& index) {
  const std::string* text = parsed.Value(name);
  if (!text) return {};
  int i = 0;
  std::string list;
  for (const std::string_view word : words) {
    if (word == *text) {
      index = i;
      return {};
    }
    // The list for the error message grows while the search fails, with a bar before each word but
    // the first: "60|120|240".
    list += (i++ ? "|" : "") + std::string(word);
  }
  return Status::Failed("--" + std::string(name) + ": '" + *text + "' is not one of " + list);
}

// The options every transmission takes: rate, noise, clock error, seed.
Status TakeCommonParams(const Arguments& parsed, receiver::TransmitterParams& params) {
  // Marks for "not given", chosen outside what TakeNumber can deliver. Negative ratios are valid
  // for --snr, so -1 would not do there; NaN does, because ParseNumberIn refuses it. Rate and
  // clock error need no mark, as they are written straight over the defaults in params.
  double seed = -1;
  double snr = std::numeric_limits<double>::quiet_NaN();
  if (Status taken = TakeNumber(parsed, kRate, params.sample_rate_hz); !taken) return taken;
  if (Status taken = TakeNumber(parsed, kSnr, snr); !taken) return taken;
  if (Status taken = TakeNumber(parsed, kPpm, params.clock_error_ppm); !taken) return taken;
  if (Status taken = TakeNumber(parsed, kSeed, seed); !taken) return taken;
  if (!std::isnan(snr)) params.snr_db = snr;
  if (seed >= 0) {
    // The number was parsed as a double, so 7.5 passes the range check and has to be refused here.
    // A double holds every 32-bit whole number exactly, so the cast loses nothing.
    if (seed != std::floor(seed))
      return Status::Failed("--seed: '" + *parsed.Value("seed") + "' is not a whole number");
    params.random_seed = static_cast<std::uint32_t>(seed);
  }
  return {};
}

Status TakeAptParams(const Arguments& parsed, receiver::TransmitterParams& params) {
  // An option that APT fixes is refused even when its value would agree with APT, so that it is
  // not silently ignored.
  for (const std::string_view name : kNotForApt) {
    if (parsed.Value(name)) {
      return Status::Failed(
          "--" + std::string(name) +
          " does not go with --am: APT is two lines a second, without tones or phasing");
    }
  }
  // Replaces the whole of params, so it must come before TakeCommonParams; afterwards it would
  // wipe out the rate, noise, clock error and seed just taken.
  params = receiver::AptTransmitter();
  if (Status taken = TakeCommonParams(parsed, params); !taken) return taken;
  // For the 2400 Hz named in the message the least rate is 2400 / 0.45 = 5333.3, rounded up to
  // 5334: at 5333 the limit is 2399.85 Hz and the carrier is refused, at 5334 it is 2400.3 Hz and
  // passes.
  if (receiver::kAmCarrierHz > kNyquistMargin * params.sample_rate_hz) {
    return Status::Failed(
        "the 2400 Hz subcarrier needs at least " +
        std::to_string(static_cast<int>(std::ceil(receiver::kAmCarrierHz / kNyquistMargin))) +
        " samples a second (--rate)");
  }
  return {};
}

// Fills params from the options, over the defaults it arrives with. --am branches off first, since
// it starts from a different set of defaults. The checks that compare the frequencies with each
// other and with the rate come last, when all three are known.
Status TakeParams(const Arguments& parsed, receiver::TransmitterParams& params) {
  if (parsed.HasFlag("am")) return TakeAptParams(parsed, params);
  if (Status taken = TakeNumber(parsed, kBlack, params.black_hz); !taken) return taken;
  if (Status taken = TakeNumber(parsed, kWhite, params.white_hz); !taken) return taken;
  if (Status taken = TakeCommonParams(parsed, params); !taken) return taken;
  // Positions in the word lists below, not values: they select 120 lines per minute, a white
  // pulse, the start tone on and a stop tone of 450 when the options are absent. Reordering a list
  // changes its default.
  int lpm = 1;
  int phasing = 1;
  int start_tone = 0;
  int stop_tone = 1;
  // The station's line rates, as the receiver takes them.
  if (Status taken = TakeWord(parsed, "lpm", {"60", "120", "240"}, lpm); !taken) return taken;
  if (Status taken = TakeWord(parsed, "phasing", {"black", "white", "none"}, phasing); !taken)
    return taken;
  if (Status taken = TakeWord(parsed, "start-tone", {"on", "off", "300", "675"}, start_tone);
      !taken)
    return taken;
  if (Status taken = TakeWord(parsed, "stop-tone", {"off", "450", "200"}, stop_tone); !taken)
    return taken;
  // Indexed by the positions TakeWord returns, so this table and the next must keep the order of
  // their word lists. In kStartTones "on" and "300" share 300 Hz, and the 0 for "off" means no
  // tone.
  constexpr double kLineRates[] = {60, 120, 240};
  constexpr double kStartTones[] = {300, 0, 300, 675};
  params.lines_per_minute = kLineRates[lpm];
  params.phasing_colour =
      phasing == 0 ? receiver::PhasingColour::kBlack : receiver::PhasingColour::kWhite;
  // "none" has no colour of its own: it falls to white above and is made silent by a phasing time
  // of zero. The other two words keep the default time.
  if (phasing == 2) params.phasing_s = 0;
  params.start_tone = kStartTones[start_tone] > 0;
  if (params.start_tone) params.start_tone_hz = kStartTones[start_tone];
  // The cast relies on the enumerators of StopTone running from 0 in the order of the word list:
  // off, 450, 200.
  params.stop_tone = static_cast<receiver::StopTone>(stop_tone);
  // With equal frequencies all grey levels would sound the same. Either one may be the higher, so
  // an inverted transmission with black above white is accepted.
  if (params.black_hz == params.white_hz) return Status::Failed("--black and --white must differ");
  // At the default 11025 samples a second the limit is 4961.25 Hz, shown as 4961 in the message,
  // so --white 5000 is refused. It can be had by raising --rate.
  if (std::max(params.black_hz, params.white_hz) > kNyquistMargin * params.sample_rate_hz) {
    return Status::Failed("the frequencies must stay below " +
                          std::to_string(static_cast<int>(kNyquistMargin * params.sample_rate_hz)) +
                          " Hz at this sample rate (--rate)");
  }
  return {};
}

// Fills picture from a built-in source or a file, and leaves it untouched on failure. The two
// built-in names are compared first and exactly, so "chart" is the test chart while "chart.fig" is
// looked for as a file.
Status LoadPicture(const std::string& name, receiver::FaxPicture& picture) {
  if (name == "chart") {
    picture = receiver::TestChart();
    return {};
  }
  if (name == "clouds") {
    picture = receiver::CloudPicture();
    return {};
  }
  const std::optional<PictureFormat> format = PictureFormatOf(name);
  if (!format) {
    return Status::Failed(
        "\"" + name +
        "\": not a picture file name (.FIG, .GIF, .TIF or .PNG) nor 'chart' or 'clouds'");
  }
  IndexedPicture loaded;
  if (const Status read = ReadPictureFile(name, *format, loaded); !read)
    return Status::Failed("\"" + name + "\": " + read.text);
  if (loaded.pixels.height() == 0 || loaded.pixels.width == 0)
    return Status::Failed("\"" + name + "\": the picture is empty");
  // Applies to files alone, as the built-in pictures have returned above. One row is one line, so
  // 4096 rows at 60 lines a minute take 4096 / 60 = 68 minutes, the figure in the message.
  if (loaded.pixels.height() > kMaxTransmitLines) {
    return Status::Failed("\"" + name + "\": " + std::to_string(loaded.pixels.height()) +
                          " lines, more than the " + std::to_string(kMaxTransmitLines) +
                          " the test transmitter sends (68 minutes at 60 lpm)");
  }
  picture = std::move(loaded.pixels);
  return {};
}

// One transmission as raw signed 16-bit little-endian PCM on standard
// output, converted by libsndfile as the WAV writer converts, so that both
// hold the same samples.
Status WriteRawToStandardOutput(const receiver::TransmitterParams& params,
                                receiver::FaxPicture picture) {
  Status status;
  // Create takes the picture over and explains a null result through status. Otherwise status is
  // what this function returns at the end, changed only by a failed write.
  std::unique_ptr<receiver::Transmitter> transmitter =
      receiver::Transmitter::Create(params, std::move(picture), status);
  if (!transmitter) return status;
  SF_INFO info{};
  info.samplerate = static_cast<int>(params.sample_rate_hz);
  info.channels = 1;
  info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
  // SF_FALSE keeps sf_close from closing the descriptor, which belongs to the process and not to
  // this function.
  SNDFILE* out = sf_open_fd(STDOUT_FILENO, SFM_WRITE, &info, SF_FALSE);
  if (!out) return Status::Failed(std::string("standard output: ") + sf_strerror(nullptr));
  // Samples beyond full scale, as added noise can produce, are held at the 16-bit limits instead
  // of wrapping round to the opposite sign. It has to be set before the first write.
  sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<float> samples(kBlockSamples);
  bool written = true;
  // A count of zero ends the transmission. The last block may be short, so got is written and not
  // the buffer's size; with one channel a frame is one sample, and the two counts can be compared
  // directly.
  while (const std::size_t got = transmitter->Read(samples)) {
    if (sf_writef_float(out, samples.data(), static_cast<sf_count_t>(got)) !=
        static_cast<sf_count_t>(got)) {
      written = false;
      break;
    }
  }
  // errno is read before sf_close, which may make system calls of its own and overwrite the reason
  // for the failed write.
  if (!written)
    status = Status::Failed("standard output: " + ResultText(dos::IoCodeFromErrno(errno)));
  sf_close(out);
  return status;
}

}  // namespace

const CommandInfo kTransmitCommand{
    "transmit", "Usage: orvex transmit PICTURE -o OUT.wav [OPTION]...", kTransmitHelp};

// Parameters are checked before the picture is loaded, so a bad option gives the usage exit code
// without a file being read. A picture that cannot be loaded or audio that cannot be written gives
// the failure code instead.
int RunTransmit(std::span<char* const> args) {
  Arguments parsed;
  Status error;
  if (const Status status = ParseArguments(args, kTransmitOptions, false, parsed); !status)
    return UsageError(kTransmitCommand, status.text);
  // Comes before the operand checks, so that --help works without a PICTURE or an output.
  if (parsed.HasFlag("help")) return ShowHelp(kTransmitCommand);
  if (parsed.positional.size() != 1)
    return UsageError(kTransmitCommand, parsed.positional.empty() ? "no PICTURE given"
                                                                  : "more than one PICTURE given");
  const std::string* output = parsed.Value("output");
  if (!output) return UsageError(kTransmitCommand, "no output given (-o OUT.wav)");
  receiver::TransmitterParams params;
  if (const Status status = TakeParams(parsed, params); !status)
    return UsageError(kTransmitCommand, status.text);

  receiver::FaxPicture picture;
  if (const Status status = LoadPicture(parsed.positional[0], picture); !status)
    return Failure(kTransmitCommand, status.text);
  // Handled before the format lookup, since "-" has no extension to name a format, and no
  // temporary file is needed.
  if (*output == "-") {
    if (const Status written = WriteRawToStandardOutput(params, std::move(picture)); !written)
      return Failure(kTransmitCommand, written.text);
    return kExitSuccess;
  }
  // The rate is part of the question because a format may not support every rate: an extension
  // accepted at one --rate can be refused at another.
  const std::optional<receiver::AudioFormat> format =
      receiver::AudioFormatForName(*output, params.sample_rate_hz);
  if (!format)
    return UsageError(kTransmitCommand, "'" + *output +
                                            "': libsndfile cannot write audio of that extension "
                                            "at this rate (.wav, .flac, .ogg, .aiff, ...)");
  // The audio is written to temp_path, and Commit is reached only once the whole transmission has
  // been written. A failure on the way returns without it, so a cut-off recording is not committed
  // as OUT.
  std::optional<PendingOutput> pending =
      PendingOutput::Create(*output, "." + format->extension, error);
  if (!pending) return Failure(kTransmitCommand, "\"" + *output + "\": " + error.text);
  if (const Status written =
          receiver::WriteTransmissionWav(pending->temp_path(), params, std::move(picture), *format);
      !written)
    return Failure(kTransmitCommand, "\"" + *output + "\": " + written.text);
  if (const Status status = pending->Commit(); !status)
    return Failure(kTransmitCommand, "\"" + *output + "\": " + status.text);
  return kExitSuccess;
}

}  // namespace orvex
