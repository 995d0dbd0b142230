/*
 * Checks, stores and writes back the KEY=VALUE options that follow a transmitter source.
 * SetTransmitterOption turns one value into a field of TransmitterOptions, and a field left empty
 * means the option was not given. FormatTransmitterOptions writes the filled fields as text that
 * the same parser accepts. The key names appear in the key list, the setter, the formatter and the
 * help text, which have to agree.
 */
#include "platform/receiver/wiring/transmitter_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/receiver/wiring/concat.h"
#include "platform/receiver/wiring/same_word.h"

namespace orvex::receiver {
namespace {

// Both ends are allowed values.
struct Range {
  double low;
  double high;
};
// The limits are also spelled out in the messages of SetTransmitterOption, so change the two
// together.
constexpr Range kFrequencyRange{100, 20000};
constexpr Range kPpmRange{-10000, 10000};
constexpr Range kSnrRange{-30, 120};

// Takes the text only if all of it is one finite number. "120x" fails because `end` stops at the
// x, an empty text fails in from_chars, and "inf" parses but fails the isfinite test.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> NumberIn(std::string_view text, Range range) {
  const std::optional<double> value = Number(text);
  if (!value || *value < range.low || *value > range.high) return std::nullopt;
  return value;
}

// Ten significant digits without trailing zeros: 240 gives "240" and 1500.25 gives "1500.25".
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

Status Bad(std::string_view key, std::string_view value, std::string_view wanted) {
  return Status::Failed(Concat({"transmitter option ", key, "=", value, ": ", wanted}));
}

std::string_view PhasingName(PhasingChoice choice) {
  switch (choice) {
    case PhasingChoice::kBlack:
      return "black";
    case PhasingChoice::kNone:
      return "none";
    // White leaves the switch for the return below, which also gives a value outside the enum a
    // name.
    case PhasingChoice::kWhite:
      break;
  }
  return "white";
}

}  // namespace

const char kTransmitterOptionsHelp[] =
    "  transmitter[:PICTURE]\n"
    "                       sends a standard transmission (120 lpm, IOC 576, black\n"
    "                       1500 Hz, white 2300 Hz, white phasing, start and stop\n"
    "                       tones) whatever the receiver is set to; options after\n"
    "                       a comma change it: lpm=60|120|240, ioc=576|288,\n"
    "                       black=HZ, white=HZ, phasing=white|black|none, ppm=PPM\n"
    "                       (its clock error), snr=DB (noise), for example\n"
    "                       transmitter:chart.png,lpm=240,phasing=black,ppm=30\n";

// The source parser asks this to decide whether ",KEY=VALUE" is an option or part of a name. A key
// handled below but absent from this list would stay in the path.
bool IsTransmitterOptionKey(std::string_view key) {
  for (const std::string_view known : {"lpm", "ioc", "black", "white", "phasing", "ppm", "snr"})
    if (SameWord(key, known)) return true;
  return false;
}

Status SetTransmitterOption(std::string_view key, std::string_view value,
                            TransmitterOptions& options) {
  // Each branch checks the value before it stores it, so a refused one leaves `options` unchanged.
  if (SameWord(key, "lpm")) {
    const std::optional<double> lpm = Number(value);
    // Exact comparison works because these whole numbers have exact double values: "120.0" is
    // taken, "120.5" refused.
    if (!lpm || (*lpm != 60 && *lpm != 120 && *lpm != 240))
      return Bad(key, value, "60, 120 or 240 lines per minute");
    options.lines_per_minute = *lpm;
  } else if (SameWord(key, "ioc")) {
    const std::optional<double> ioc = Number(value);
    if (!ioc || (*ioc != 576 && *ioc != 288)) return Bad(key, value, "576 or 288");
    // The cast loses nothing, as only 576 and 288 get this far.
    options.ioc = static_cast<int>(*ioc);
  } else if (SameWord(key, "black") || SameWord(key, "white")) {
    // Black and white share the range and the message; the key then picks the field to fill.
    const std::optional<double> hz = NumberIn(value, kFrequencyRange);
    if (!hz) return Bad(key, value, "a frequency from 100 to 20000 Hz");
    (SameWord(key, "black") ? options.black_hz : options.white_hz) = *hz;
  } else if (SameWord(key, "phasing")) {
    if (SameWord(value, "white")) {
      options.phasing = PhasingChoice::kWhite;
    } else if (SameWord(value, "black")) {
      options.phasing = PhasingChoice::kBlack;
    } else if (SameWord(value, "none")) {
      options.phasing = PhasingChoice::kNone;
    } else {
      return Bad(key, value, "white, black or none");
    }
  } else if (SameWord(key, "ppm")) {
    const std::optional<double> ppm = NumberIn(value, kPpmRange);
    if (!ppm) return Bad(key, value, "a clock error from -10000 to 10000 ppm");
    options.clock_error_ppm = *ppm;
  } else if (SameWord(key, "snr")) {
    const std::optional<double> snr = NumberIn(value, kSnrRange);
    if (!snr) return Bad(key, value, "a signal-to-noise ratio from -30 to 120 dB");
    options.snr_db = *snr;
  } else {
    return Status::Failed(Concat({"\"", key, "\" is not a transmitter option"}));
  }
  return {};
}

// Each part starts with a comma, so the result can be appended straight to a source name. An
// option given with its standard value is still written: lpm=120 gives ",lpm=120".
std::string FormatTransmitterOptions(const TransmitterOptions& o) {
  std::string text;
  if (o.lines_per_minute) text += ",lpm=" + Shown(*o.lines_per_minute);
  if (o.ioc) text += ",ioc=" + std::to_string(*o.ioc);
  if (o.black_hz) text += ",black=" + Shown(*o.black_hz);
  if (o.white_hz) text += ",white=" + Shown(*o.white_hz);
  if (o.phasing) text += Concat({",phasing=", PhasingName(*o.phasing)});
  if (o.clock_error_ppm) text += ",ppm=" + Shown(*o.clock_error_ppm);
  if (o.snr_db) text += ",snr=" + Shown(*o.snr_db);
  return text;
}

}  // namespace orvex::receiver
