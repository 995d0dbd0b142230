/*
 * Turns a user's source text into a SourceSpec and back. ParseSourceSpec limits the length, peels
 * the trailing options off the end, parses what remains as the source itself, and then checks that
 * the options suit its kind. The string views passed between the helpers point into the caller's
 * text; the path is copied when a spec is filled. FormatSourceSpec writes the same grammar, so a
 * changed keyword or option has to be changed on both sides.
 */
#include "platform/receiver/wiring/source_spec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/receiver/wiring/concat.h"
#include "platform/receiver/wiring/same_word.h"

namespace orvex::receiver {
namespace {

// Splits "word:rest"; false when the text has no colon.
bool SplitPrefix(std::string_view text, std::string_view& word, std::string_view& rest) {
  // The first colon splits, so later ones stay in the rest: "file:a:b.wav" gives "file" and
  // "a:b.wav".
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  word = text.substr(0, colon);
  rest = text.substr(colon + 1);
  return true;
}

Status ParseRaw(std::string_view text, SourceSpec& spec) {
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos) {
    return Status::Failed(Concat({"raw audio \"", text, "\" needs its sample rate: PATH@RATE"}));
  }
  const std::string_view path = text.substr(0, at);
  const std::string_view rate_text = text.substr(at + 1);
  double rate = 0;
  const auto [end, ec] =
      std::from_chars(rate_text.data(), rate_text.data() + rate_text.size(), rate);
  if (path.empty()) {
    return Status::Failed("raw audio needs a file name or - before the @");
  }
  // from_chars stops at the first character that does not fit, so `end` must be the end of the
  // text, or "48000Hz" would pass as 48000. Both limits are themselves allowed.
  if (ec != std::errc() || end != rate_text.data() + rate_text.size() || !std::isfinite(rate) ||
      rate < kLowestRawRateHz || rate > kHighestRawRateHz) {
    return Status::Failed(
        Concat({"raw audio sample rate \"", rate_text, "\" is not a number of Hz from ",
                std::to_string(static_cast<int>(kLowestRawRateHz)), " to ",
                std::to_string(static_cast<int>(kHighestRawRateHz))}));
  }
  spec = {SourceKind::kRawPcm, std::string(path), rate};
  return {};
}

Status NeedPath(std::string_view what, std::string_view path) {
  if (!path.empty()) return {};
  return Status::Failed(std::string(what) + " needs a name after the colon");
}

// Kept with its "=" for writing; SplitOption cuts the last character off to compare the bare key.
constexpr std::string_view kInterfaceKey = "interface=";

// The source itself, without an interface.
Status ParseSource(std::string_view text, SourceSpec& spec) {
  // The text is tried as a bare keyword, then as word:rest, and last as a file name. A file called
  // none therefore has to be given as file:none.
  if (text.empty()) {
    return Status::Failed("no receiver source given");
  }
  if (SameWord(text, "none")) {
    spec = {SourceKind::kNone, {}, 0};
    return {};
  }
  if (SameWord(text, "transmitter")) {
    spec = {SourceKind::kTransmitter, {}, 0};
    return {};
  }
  if (SameWord(text, "audio")) {
    spec = {SourceKind::kSoundCard, {}, 0};
    return {};
  }
  if (text == "-") {
    return Status::Failed("standard input needs its sample rate: -@RATE");
  }
  // The text goes in whole, so ParseRaw stores "-" as the path.
  if (text.starts_with("-@")) return ParseRaw(text, spec);
  std::string_view word;
  std::string_view rest;
  if (SplitPrefix(text, word, rest)) {
    if (SameWord(word, "transmitter")) {
      if (Status status = NeedPath("transmitter:", rest); !status) return status;
      spec = {SourceKind::kTransmitter, std::string(rest), 0};
      return {};
    }
    if (SameWord(word, "audio")) {
      if (Status status = NeedPath("audio:", rest); !status) return status;
      spec = {SourceKind::kSoundCard, std::string(rest), 0};
      return {};
    }
    if (SameWord(word, "file")) {
      if (Status status = NeedPath("file:", rest); !status) return status;
      spec = {SourceKind::kAudioFile, std::string(rest), 0};
      return {};
    }
    if (SameWord(word, "serial")) {
      if (Status status = NeedPath("serial:", rest); !status) return status;
      spec = {SourceKind::kSerial, std::string(rest), 0};
      return {};
    }
    if (SameWord(word, "raw")) return ParseRaw(rest, spec);
    // Without this case "none:x" would fall through and become the name of an audio file.
    if (SameWord(word, "none")) {
      return Status::Failed("none takes nothing after it");
    }
  }
  // Anything else is the name of an audio file.
  spec = {SourceKind::kAudioFile, std::string(text), 0};
  return {};
}

// One trailing ",KEY=VALUE" whose key is the interface's or a transmitter
// option: the text before it, the key and the value. False when the text
// ends in none (a comma in a name is the name's).
bool SplitOption(std::string_view text, std::string_view& rest, std::string_view& key,
                 std::string_view& value) {
  // In "file:a,b.wav,interface=am" the last comma yields the key interface and the value am. On
  // the next call "b.wav" has no equals sign, so it stays part of the path.
  const std::size_t comma = text.rfind(',');
  if (comma == std::string_view::npos) return false;
  const std::string_view option = text.substr(comma + 1);
  const std::size_t equals = option.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view name = option.substr(0, equals);
  // An unknown key ends the peeling: it and whatever stands before it remain in the source text.
  if (!SameWord(name, kInterfaceKey.substr(0, kInterfaceKey.size() - 1)) &&
      !IsTransmitterOptionKey(name))
    return false;
  rest = text.substr(0, comma);
  key = name;
  value = option.substr(equals + 1);
  return true;
}

// Holds the options until the source is parsed, since whether they are allowed depends on its
// kind.
struct TrailingOptions {
  std::optional<InterfaceKind> interface;
  TransmitterOptions transmitter;
};

// Takes the options off the end of `text`, the last one given first; a key
// given twice keeps its last value.
Status TakeOptions(std::string_view& text, TrailingOptions& options) {
  std::string_view rest;
  std::string_view key;
  std::string_view value;
  TrailingOptions taken;
  std::vector<std::pair<std::string_view, std::string_view>> given;
  while (SplitOption(text, rest, key, value)) {
    given.emplace_back(key, value);
    text = rest;
  }
  // "lpm=60,lpm=240" is collected as 240, then 60. Walking backwards applies 60 first and 240 over
  // it, so 240 stands.
  for (auto it = given.rbegin(); it != given.rend(); ++it) {
    const auto [name, word] = *it;
    if (IsTransmitterOptionKey(name)) {
      if (Status status = SetTransmitterOption(name, word, taken.transmitter); !status)
        return status;
      continue;
    }
    const std::optional<InterfaceKind> interface = ParseInterfaceKind(word);
    if (!interface)
      return Status::Failed(Concat({"interface \"", word, "\" is not hf, fm, am or squarer"}));
    taken.interface = interface;
  }
  // Reached only when each value was accepted. `text` has already been shortened by then, even if
  // a value fails.
  options = taken;
  return {};
}

}  // namespace

Status ParseSourceSpec(std::string_view text, SourceSpec& spec) {
  if (text.size() > kMaxSourceSpecLength) {
    return Status::Failed("a source of " + std::to_string(text.size()) +
                          " characters, more than the " + std::to_string(kMaxSourceSpecLength) +
                          " any source's name takes");
  }
  std::string_view source = text;
  TrailingOptions options;
  if (Status status = TakeOptions(source, options); !status) return status;
  // Parsing into a local keeps the caller's `spec` unchanged until the last check has passed.
  SourceSpec parsed;
  if (Status status = ParseSource(source, parsed); !status) return status;
  if (options.interface &&
      (parsed.kind == SourceKind::kNone || parsed.kind == SourceKind::kSerial)) {
    return Status::Failed(
        parsed.kind == SourceKind::kNone
            ? "none has no receiver interface"
            : "a serial port's DSR comes from the receiver interface on it; interface= "
              "is for audio");
  }
  if (!options.transmitter.empty() && parsed.kind != SourceKind::kTransmitter)
    return Status::Failed(
        "lpm=, ioc=, black=, white=, phasing=, ppm= and snr= are for the transmitter");
  // These must follow ParseSource, which assigns a whole new SourceSpec and would wipe them.
  parsed.interface = options.interface;
  parsed.transmitter = options.transmitter;
  spec = std::move(parsed);
  return {};
}

bool IsLiveSource(SourceKind kind) {
  return kind == SourceKind::kSoundCard || kind == SourceKind::kSerial;
}

namespace {

std::string FormatSource(const SourceSpec& spec) {
  switch (spec.kind) {
    case SourceKind::kNone:
      return "none";
    case SourceKind::kTransmitter:
      // An empty path gives the bare keyword, because NeedPath refuses "transmitter:" with nothing
      // after it.
      return spec.path.empty() ? "transmitter" : "transmitter:" + spec.path;
    case SourceKind::kSoundCard:
      return spec.path.empty() ? "audio" : "audio:" + spec.path;
    case SourceKind::kAudioFile:
      // The prefix is written even if the user gave a plain path, so that a file named "audio"
      // does not parse back as the sound card.
      return "file:" + spec.path;
    case SourceKind::kSerial:
      return "serial:" + spec.path;
    case SourceKind::kRawPcm: {
      char rate[32];
      std::snprintf(rate, sizeof rate, "%g", spec.sample_rate_hz);
      return "raw:" + spec.path + "@" + rate;
    }
  }
  return "none";
}

}  // namespace

std::string FormatSourceSpec(const SourceSpec& spec) {
  // Each transmitter option brings its own leading comma, and no options give an empty string.
  // Only the interface needs its comma added here, as in "transmitter,lpm=240,interface=am".
  std::string text = FormatSource(spec) + FormatTransmitterOptions(spec.transmitter);
  if (spec.interface) {
    text += ",";
    text += kInterfaceKey;
    text += InterfaceName(*spec.interface);
  }
  return text;
}

}  // namespace orvex::receiver
