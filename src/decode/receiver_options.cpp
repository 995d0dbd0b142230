/*
 * Turns command-line options into fields of a settings record. A table pairs each radio-button
 * option with its words and its field, while black, white and clock are parsed as numbers.
 * ApplyReceiverOptions runs the presets first and then hands each other option to ApplyOne,
 * stopping at the first failure. GivenReceiverFields reports from the names alone which fields the
 * options claim.
 */
#include "decode/receiver_options.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "decode/receiver_presets.h"
#include "decode/straight_clock.h"

namespace orvex {
namespace {

// One radio-button cluster of the receiver dialog: the option's name, the
// words it takes (in item order) and the record field it sets.
struct Choice {
  std::string_view option;
  std::array<std::string_view, 3> words;
  std::uint16_t SettingsRecord::*field;
  ReceiverField given;
};

// The place of a word is the index stored, so the order of the words must not change: "240" stands
// third, and --lpm 240 stores 2.
constexpr std::array<Choice, 9> kChoices{{
    {"lpm",
     {"60", "120", "240"},
     &SettingsRecord::LinesPerMinuteIndex,
     ReceiverField::kLinesPerMinute},
    {"compression",
     {"1:1", "3:4", "5:12"},
     &SettingsRecord::CompressionIndex,
     ReceiverField::kCompression},
    {"duty", {"unknown", "50", ""}, &SettingsRecord::DutyCycleIndex, ReceiverField::kDutyCycle},
    {"x", {"left-right", "right-left", ""}, &SettingsRecord::XAxesIndex, ReceiverField::kXAxes},
    {"y", {"up-down", "down-up", ""}, &SettingsRecord::YAxesIndex, ReceiverField::kYAxes},
    {"palette", {"color", "bw", ""}, &SettingsRecord::PaletteIndex, ReceiverField::kPalette},
    {"start-tone", {"off", "300", ""}, &SettingsRecord::StartToneIndex, ReceiverField::kStartTone},
    {"stop-tone", {"off", "450", "200"}, &SettingsRecord::StopToneIndex, ReceiverField::kStopTone},
    {"phasing", {"none", "black", "white"}, &SettingsRecord::PhasingIndex, ReceiverField::kPhasing},
}};

// Frequencies the receiver can show: the 16-bit range of the record.
constexpr long kMaxFrequencyHz = 65535;

// The whole text must be a decimal number: "1900Hz" stops short of the end and gives nothing, as
// do a leading space or plus sign and a value too large for long.
std::optional<long> ParseNumber(std::string_view text) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Words(const Choice& choice) {
  std::string words;
  for (std::string_view w : choice.words) {
    if (w.empty()) continue;
    if (!words.empty()) words += "|";
    words += w;
  }
  return words;
}

// The record changes only once the value has been accepted. A name found in the table never falls
// through to the numeric options.
Status ApplyOne(const std::string& name, const std::string& value, SettingsRecord& settings) {
  for (const Choice& choice : kChoices) {
    if (choice.option != name) continue;
    for (std::uint16_t i = 0; i < choice.words.size(); ++i) {
      // Empty words only pad the array, so an empty value must not match one and store its index.
      if (!choice.words[i].empty() && choice.words[i] == value) {
        settings.*choice.field = i;
        return {};
      }
    }
    return Status::Failed("--" + name + ": '" + value + "' is not one of " + Words(choice));
  }
  // Parsed before the name is known; a missing number matters only in the branches that want one.
  const std::optional<long> number = ParseNumber(value);
  if (name == "black" || name == "white") {
    if (!number || *number <= 0 || *number > kMaxFrequencyHz) {
      return Status::Failed("--" + name + ": '" + value +
                            "' is not a frequency in Hz (1 to 65535)");
    }
    (name == "black" ? settings.BlackFrequency : settings.WhiteFrequency) =
        static_cast<std::uint16_t>(*number);
    return {};
  }
  if (name == "clock") {
    // Both bounds are exclusive, as in StraightClock: 1000000 itself is refused.
    if (!number || *number <= kLowestClockHz || *number >= kHighestClockHz) {
      return Status::Failed("--clock: '" + value +
                            "' is not a timer clock in Hz (1000001 to 1499999)");
    }
    settings.InternalClock = static_cast<std::int32_t>(*number);
    return {};
  }
  return Status::Failed("unknown receiver option --" + name);
}

}  // namespace

// The words are written out by hand here, so a change to kChoices or to the presets has to be
// repeated.
const char* const kReceiverOptionsHelp =
    "Receiver settings (start from the station's settings; never saved):\n"
    "  --preset fax120|fax240|chart|meteosat|polar\n"
    "  --lpm 60|120|240            lines per minute\n"
    "  --compression 1:1|3:4|5:12  vertical compression\n"
    "  --duty unknown|50           time one edge per cycle, or every edge\n"
    "  --x left-right|right-left   --y up-down|down-up\n"
    "  --palette color|bw\n"
    "  --start-tone off|300        --stop-tone off|450|200\n"
    "  --phasing none|black|white\n"
    "  --black HZ  --white HZ      the frequencies shown as black and white\n"
    "  --clock HZ                  the timer's input clock\n";

// An option outside kChoices has to be named here, in ApplyOne and in GivenReceiverFields alike.
bool IsReceiverOption(std::string_view name) {
  if (name == "preset" || name == "black" || name == "white" || name == "clock") return true;
  for (const Choice& choice : kChoices)
    if (choice.option == name) return true;
  return false;
}

// Values are not checked, so a preset with an unknown name still marks its fields.
ReceiverFields GivenReceiverFields(const OptionList& options) {
  ReceiverFields given;
  for (const auto& [name, value] : options) {
    // Black, white and clock stay unmarked, since ApplyReceiverPreset leaves them as they were.
    if (name == "preset") {
      for (const Choice& choice : kChoices)
        given.set(Bit(choice.given));
    } else if (name == "black") {
      given.set(Bit(ReceiverField::kBlack));
    } else if (name == "white") {
      given.set(Bit(ReceiverField::kWhite));
    } else if (name == "clock") {
      given.set(Bit(ReceiverField::kClock));
    }
    for (const Choice& choice : kChoices)
      if (choice.option == name) given.set(Bit(choice.given));
  }
  return given;
}

// With --lpm 60 --preset fax240 the preset stores index 2 and the second pass then puts 0 in its
// place. When an option is repeated, the last one wins. After a failure the record keeps what was
// applied before it, so a caller must not take it as unchanged.
Status ApplyReceiverOptions(const OptionList& options, SettingsRecord& settings) {
  for (const auto& [name, value] : options) {
    if (name != "preset") continue;
    // "auto" and "station" are not in the preset table and would fail here; a caller that takes
    // them must deal with them first.
    const std::optional<ReceiverPreset> preset = FindReceiverPreset(value);
    if (!preset) {
      return Status::Failed("--preset: '" + value +
                            "' is not one of fax120|fax240|chart|meteosat|polar");
    }
    ApplyReceiverPreset(*preset, settings);
  }
  for (const auto& [name, value] : options) {
    if (name == "preset") continue;
    if (Status status = ApplyOne(name, value, settings); !status) return status;
  }
  return {};
}

}  // namespace orvex
