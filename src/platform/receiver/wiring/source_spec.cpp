#include "platform/receiver/wiring/source_spec.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/receiver/wiring/concat.h"
#include "platform/receiver/wiring/same_word.h"

namespace orvex::receiver {
namespace {

// Splits "word:rest"; false when the text has no colon.
bool SplitPrefix(std::string_view text, std::string_view& word, std::string_view& rest) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  word = text.substr(0, colon);
  rest = text.substr(colon + 1);
  return true;
}

bool ParseRaw(std::string_view text, SourceSpec& spec, std::string& error) {
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos) {
    error = Concat({"raw audio \"", text, "\" needs its sample rate: PATH@RATE"});
    return false;
  }
  const std::string_view path = text.substr(0, at);
  const std::string_view rate_text = text.substr(at + 1);
  double rate = 0;
  const auto [end, ec] =
      std::from_chars(rate_text.data(), rate_text.data() + rate_text.size(), rate);
  if (path.empty()) {
    error = "raw audio needs a file name or - before the @";
    return false;
  }
  if (ec != std::errc() || end != rate_text.data() + rate_text.size() || !std::isfinite(rate) ||
      rate < kLowestRawRateHz || rate > kHighestRawRateHz) {
    error = Concat({"raw audio sample rate \"", rate_text, "\" is not a number of Hz from ",
                    std::to_string(static_cast<int>(kLowestRawRateHz)), " to ",
                    std::to_string(static_cast<int>(kHighestRawRateHz))});
    return false;
  }
  spec = {SourceKind::kRawPcm, std::string(path), rate};
  return true;
}

bool NeedPath(std::string_view what, std::string_view path, std::string& error) {
  if (!path.empty()) return true;
  error = std::string(what) + " needs a name after the colon";
  return false;
}

constexpr std::string_view kInterfaceKey = "interface=";

// The source itself, without an interface.
bool ParseSource(std::string_view text, SourceSpec& spec, std::string& error) {
  if (text.empty()) {
    error = "no receiver source given";
    return false;
  }
  if (SameWord(text, "none")) {
    spec = {SourceKind::kNone, {}, 0};
    return true;
  }
  if (SameWord(text, "transmitter")) {
    spec = {SourceKind::kTransmitter, {}, 0};
    return true;
  }
  if (SameWord(text, "audio")) {
    spec = {SourceKind::kSoundCard, {}, 0};
    return true;
  }
  if (text == "-") {
    error = "standard input needs its sample rate: -@RATE";
    return false;
  }
  if (text.starts_with("-@")) return ParseRaw(text, spec, error);
  std::string_view word;
  std::string_view rest;
  if (SplitPrefix(text, word, rest)) {
    if (SameWord(word, "transmitter")) {
      if (!NeedPath("transmitter:", rest, error)) return false;
      spec = {SourceKind::kTransmitter, std::string(rest), 0};
      return true;
    }
    if (SameWord(word, "audio")) {
      if (!NeedPath("audio:", rest, error)) return false;
      spec = {SourceKind::kSoundCard, std::string(rest), 0};
      return true;
    }
    if (SameWord(word, "file")) {
      if (!NeedPath("file:", rest, error)) return false;
      spec = {SourceKind::kAudioFile, std::string(rest), 0};
      return true;
    }
    if (SameWord(word, "serial")) {
      if (!NeedPath("serial:", rest, error)) return false;
      spec = {SourceKind::kSerial, std::string(rest), 0};
      return true;
    }
    if (SameWord(word, "raw")) return ParseRaw(rest, spec, error);
    if (SameWord(word, "none")) {
      error = "none takes nothing after it";
      return false;
    }
  }
  // Anything else is the name of an audio file.
  spec = {SourceKind::kAudioFile, std::string(text), 0};
  return true;
}

// Splits "SOURCE,interface=NAME"; false when the text names no interface.
bool SplitInterface(std::string_view text, std::string_view& source, std::string_view& name) {
  const std::size_t comma = text.rfind(',');
  if (comma == std::string_view::npos) return false;
  const std::string_view option = text.substr(comma + 1);
  if (option.size() < kInterfaceKey.size() ||
      !SameWord(option.substr(0, kInterfaceKey.size()), kInterfaceKey))
    return false;
  source = text.substr(0, comma);
  name = option.substr(kInterfaceKey.size());
  return true;
}

}  // namespace

bool ParseSourceSpec(std::string_view text, SourceSpec& spec, std::string& error) {
  if (text.size() > kMaxSourceSpecLength) {
    error = "a source of " + std::to_string(text.size()) + " characters, more than the " +
            std::to_string(kMaxSourceSpecLength) + " any source's name takes";
    return false;
  }
  std::string_view source = text;
  std::string_view name;
  if (!SplitInterface(text, source, name)) return ParseSource(text, spec, error);
  const std::optional<InterfaceKind> interface = ParseInterfaceKind(name);
  if (!interface) {
    error = Concat({"interface \"", name, "\" is not fm, am or squarer"});
    return false;
  }
  SourceSpec parsed;
  if (!ParseSource(source, parsed, error)) return false;
  if (parsed.kind == SourceKind::kNone || parsed.kind == SourceKind::kSerial) {
    error = parsed.kind == SourceKind::kNone
                ? "none has no receiver interface"
                : "a serial port's DSR comes from the receiver interface on it; interface= "
                  "is for audio";
    return false;
  }
  parsed.interface = interface;
  spec = std::move(parsed);
  return true;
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
      return spec.path.empty() ? "transmitter" : "transmitter:" + spec.path;
    case SourceKind::kSoundCard:
      return spec.path.empty() ? "audio" : "audio:" + spec.path;
    case SourceKind::kAudioFile:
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
  std::string text = FormatSource(spec);
  if (spec.interface) {
    text += ",";
    text += kInterfaceKey;
    text += InterfaceName(*spec.interface);
  }
  return text;
}

}  // namespace orvex::receiver
