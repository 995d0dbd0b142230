/*
 * Turns the measurements of a signal survey into receiver settings and one line of text that says
 * what was settled and what was not. SettleReceiver runs a Settler once: its steps write straight
 * into the caller's settings record and add phrases to two lists, which Run joins at the end. A
 * field the user gave is left as it is. The line rate has to be settled first, because the clock,
 * stop tone and picture steps read it back from the record rather than from the survey.
 */
#include "decode/auto_receiver.h"

#include <array>
#include <cmath>
#include <vector>

#include "decode/straight_clock.h"

namespace orvex {
namespace {

// Item indexes of the settings record's receiver choices.
constexpr std::array<std::uint16_t, 3> kLineRates{60, 120, 240};
// Index 0 means off in both the start tone and the stop tone choices.
constexpr std::uint16_t kToneOff = 0;
constexpr std::uint16_t kStartTone300 = 1;
constexpr std::uint16_t kStopTone450 = 1;
constexpr std::uint16_t kStopTone200 = 2;
constexpr std::uint16_t kLeftRight = 0;
constexpr std::uint16_t kUpDown = 0;
constexpr std::uint16_t kCompression1To1 = 0;
constexpr std::uint16_t kCompression5To12 = 2;
constexpr std::uint16_t kPhasingNone = 0;
constexpr std::uint16_t kPhasingBlack = 1;
constexpr std::uint16_t kPhasingWhite = 2;
// The stop tone of radio-fax after either start tone; at 60 lines a
// minute the receiver takes 640 samples a second, too few to follow it
// (the tone detector's phase would wrap at every sample), and listens for
// the 200 Hz one.
constexpr std::uint16_t kStopToneHz = 450;
constexpr std::uint16_t kSlowStopToneHz = 200;
constexpr std::uint16_t kSlowestLinesPerMinute = 60;
// A polar satellite sends two lines a second.
constexpr std::uint16_t kAptLinesPerMinute = 120;

// The comma goes in front of a part once there is text before it, so {"120 lpm", "phasing white"}
// gives "120 lpm, phasing white" and an empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts)
    text += (text.empty() ? "" : ", ") + part;
  return text;
}

// An index past the table gives 0, which equals none of the rates, so the tests for 60 and 120
// further down simply fail for it.
std::uint16_t LinesPerMinuteOf(const SettingsRecord& s) {
  return s.LinesPerMinuteIndex < kLineRates.size() ? kLineRates[s.LinesPerMinuteIndex] : 0;
}

std::string PhasingWord(std::uint16_t index) {
  switch (index) {
    case kPhasingNone:
      return "none";
    case kPhasingBlack:
      return "black";
    case kPhasingWhite:
      return "white";
    default:
      return "?";
  }
}

// The messages also quote indexes that the station's record brought along, so a value outside the
// known choices still needs a word.
std::string StopToneWords(std::uint16_t index) {
  switch (index) {
    case kToneOff:
      return "off";
    case kStopTone450:
      return "450 Hz";
    case kStopTone200:
      return "200 Hz";
    default:
      return "?";
  }
}

// Keeps references to the survey, the given fields, the interface words and the record, so it must
// not outlive the call that made it. SettleReceiver uses it as a temporary within one statement.
class Settler {
 public:
  Settler(const SignalSurvey& survey, double sample_rate_hz, const ReceiverFields& given,
          const std::string& interface_words, SettingsRecord& settings)
      : survey_(survey),
        rate_hz_(sample_rate_hz),
        given_(given),
        interface_words_(interface_words),
        s_(settings) {}

  // The order of the calls is also the order of the phrases in the line, with the interface words
  // last. If nothing at all was settled, one general sentence replaces the notes in missing_.
  AutoSettled Run() {
    LineRate();
    StartTone();
    Phasing();
    Levels();
    Clock();
    StopTone();
    Picture();
    if (!interface_words_.empty()) settled_.push_back(interface_words_);
    AutoSettled out;
    out.skip_samples = skip_samples_;
    if (settled_.empty()) {
      out.line = "auto: no start tone, no phasing lines and no picture in the " + Seconds() +
                 " looked at: the station's settings";
      return out;
    }
    std::string text = Join(settled_);
    for (const std::string& note : missing_)
      text += "; " + note;
    out.line = "auto: " + text;
    return out;
  }

 private:
  // A set bit means that the user chose the field; only a clear one may be written.
  bool Free(ReceiverField field) const { return !given_.test(Bit(field)); }
  std::string Seconds() const {
    return std::to_string(static_cast<long>(std::lround(survey_.seconds))) + " s";
  }
  bool Fax() const { return survey_.start_tone || survey_.phasing; }
  // 0 stands for no start tone, so callers can compare the result without testing the optional
  // first.
  std::uint16_t ToneHz() const { return survey_.start_tone ? survey_.start_tone->tone_hz : 0; }

  void LineRate() {
    if (!Free(ReceiverField::kLinesPerMinute) || !survey_.phasing) return;
    // The record holds the place in the table, not the rate itself: a measured 120 lpm stores 1,
    // and 240 stores 2.
    for (std::uint16_t i = 0; i < kLineRates.size(); ++i)
      if (kLineRates[i] == survey_.phasing->lines_per_minute) s_.LinesPerMinuteIndex = i;
    settled_.push_back(std::to_string(survey_.phasing->lines_per_minute) + " lpm");
  }

  void StartTone() {
    if (!Free(ReceiverField::kStartTone)) return;
    const std::string begins = "the reception begins at the phasing lines";
    if (ToneHz() == kStartTone576Hz) {
      s_.StartToneIndex = kStartTone300;
      settled_.push_back("IOC 576 (start tone 300 Hz)");
      return;
    }
    // Without a start tone, only phasing lines say where a transmission is;
    // with neither, the wait for the start tone stays as the station has it.
    if (!survey_.phasing) return;
    // The capture must not wait for a tone that is absent or that it cannot follow, so the wait is
    // turned off and the input is cut at the first phasing pulse instead.
    s_.StartToneIndex = kToneOff;
    if (ToneHz() == kStartTone288Hz)
      settled_.push_back(
          "IOC 288 (start tone 675 Hz, too fast for the receiver to wait for: " + begins + ")");
    else
      settled_.push_back("no start tone (" + begins + ")");
    // Without a start tone the capture does not wait for phasing either, so
    // its first line begins where the input does.
    const double first_cell = std::max(0.0, survey_.phasing->first_pulse_cell);
    // Cells divided by the track rate are seconds, and seconds times the input's rate are samples:
    // a pulse 2 s into audio at 12000 samples a second skips 24000. The cast rounds down, so the
    // cut does not fall after the pulse, and the clamp to 0 above keeps a negative value out of
    // the unsigned type.
    skip_samples_ = static_cast<std::size_t>(first_cell / kTrackRateHz * rate_hz_);
  }

  void Phasing() {
    if (!Free(ReceiverField::kPhasing) || !survey_.phasing) return;
    s_.PhasingIndex = survey_.phasing->pulse_colour == 1 ? kPhasingWhite : kPhasingBlack;
    settled_.push_back("phasing " + PhasingWord(s_.PhasingIndex));
  }

  // Black and white are settled separately: if the user gave one of them, the other is still
  // measured, and only the measured one is named in the line.
  void Levels() {
    const bool black = Free(ReceiverField::kBlack);
    const bool white = Free(ReceiverField::kWhite);
    if (!black && !white) return;
    if (!survey_.levels) {
      missing_.push_back("no picture to measure black and white on: black " +
                         std::to_string(s_.BlackFrequency) + " Hz and white " +
                         std::to_string(s_.WhiteFrequency) + " Hz are the station's");
      return;
    }
    std::vector<std::string> parts;
    if (black) {
      s_.BlackFrequency = survey_.levels->black_hz;
      parts.push_back("black " + std::to_string(s_.BlackFrequency) + " Hz");
    }
    if (white) {
      s_.WhiteFrequency = survey_.levels->white_hz;
      parts.push_back("white " + std::to_string(s_.WhiteFrequency) + " Hz");
    }
    std::string text = Join(parts);
    if (!survey_.levels_of_phasing) text += " (the picture's extremes)";
    settled_.push_back(text);
  }

  // The clock from the APT sync's own line period, at the satellites' 120
  // lines a minute; at another rate the lines are not APT's lines.
  void AptClock() {
    // Reads survey_.apt_sync without a test, so the caller must have made sure that it is there,
    // as Clock does. The rate comes from the record, whether LineRate has just set it or it stood
    // there before.
    const std::uint16_t lpm = LinesPerMinuteOf(s_);
    const std::optional<std::int32_t> clock =
        lpm == kAptLinesPerMinute
            ? StraightClock(survey_.apt_sync->line_cells / kTrackRateHz, kAptLinesPerMinute)
            : std::nullopt;
    if (!clock) {
      missing_.push_back("the APT sync lines give no clock at " + std::to_string(lpm) +
                         " lpm: clock " + std::to_string(s_.InternalClock) + " is the station's");
      return;
    }
    s_.InternalClock = *clock;
    settled_.push_back("clock " + std::to_string(*clock) + " (from the APT sync lines)");
  }

  void Clock() {
    if (!Free(ReceiverField::kClock)) return;
    // The APT sync goes before the phasing lines. If it gives no clock, the phasing period is not
    // tried in its place.
    if (survey_.apt_sync) return AptClock();
    if (!survey_.phasing) return;
    const double line_s = survey_.phasing->line_cells / kTrackRateHz;
    // The measured period is set against the rate in the record, which can be the user's choice
    // and need not be the surveyed one. An empty result leaves the clock as it was and adds a
    // note.
    const std::optional<std::int32_t> clock = StraightClock(line_s, LinesPerMinuteOf(s_));
    if (!clock) {
      missing_.push_back("the phasing period gives no clock at " +
                         std::to_string(LinesPerMinuteOf(s_)) + " lpm: clock " +
                         std::to_string(s_.InternalClock) + " is the station's");
      return;
    }
    s_.InternalClock = *clock;
    settled_.push_back("clock " + std::to_string(*clock));
  }

  void StopTone() {
    // Phasing lines alone do not settle the stop tone; a start tone must have been heard.
    if (!Free(ReceiverField::kStopTone) || ToneHz() == 0) return;
    // At 640 samples a second a 450 Hz tone advances 0.70 of a cycle per sample, more than the
    // half cycle that can be told apart, while 200 Hz advances 0.31.
    if (LinesPerMinuteOf(s_) == kSlowestLinesPerMinute) {
      s_.StopToneIndex = kStopTone200;
      settled_.push_back("stop tone " + std::to_string(kSlowStopToneHz) + " Hz (" +
                         std::to_string(kStopToneHz) + " Hz is too fast at 60 lpm)");
      return;
    }
    s_.StopToneIndex = kStopTone450;
    settled_.push_back("stop tone " + std::to_string(kStopToneHz) + " Hz (the one that follows a " +
                       std::to_string(ToneHz()) + " Hz start tone)");
  }

  // Runs last because its notes quote the rate, phasing, stop tone and clock as the earlier steps
  // left them. Without any sign of a fax it returns before it touches compression or axes.
  void Picture() {
    if (!Fax()) {
      if (Free(ReceiverField::kLinesPerMinute) || Free(ReceiverField::kPhasing))
        missing_.push_back(
            "no start tone and no phasing lines in the " + Seconds() + " looked at" +
            (survey_.apt_sync ? " (APT sync lines: --preset polar receives them)" : "") + ": " +
            std::to_string(LinesPerMinuteOf(s_)) + " lpm, phasing " + PhasingWord(s_.PhasingIndex) +
            ", stop tone " + StopToneWords(s_.StopToneIndex) + " are the station's");
      return;
    }
    // Reached with a start tone but no phasing lines: the fields that depend on the phasing period
    // or pulse could not be measured.
    if (!survey_.phasing && (Free(ReceiverField::kLinesPerMinute) ||
                             Free(ReceiverField::kPhasing) || Free(ReceiverField::kClock)))
      missing_.push_back("no phasing lines in the " + Seconds() +
                         " looked at: " + std::to_string(LinesPerMinuteOf(s_)) + " lpm, phasing " +
                         PhasingWord(s_.PhasingIndex) + " and clock " +
                         std::to_string(s_.InternalClock) + " are the station's");
    std::vector<std::string> parts;
    // The compression follows from the start tone, so a fax known by its phasing lines alone keeps
    // the station's. The axes below need no tone.
    if (Free(ReceiverField::kCompression) && ToneHz() != 0) {
      s_.CompressionIndex = ToneHz() == kStartTone576Hz ? kCompression5To12 : kCompression1To1;
      parts.push_back(ToneHz() == kStartTone576Hz ? "5:12" : "1:1");
    }
    if (Free(ReceiverField::kXAxes)) {
      s_.XAxesIndex = kLeftRight;
      parts.push_back("left-right");
    }
    if (Free(ReceiverField::kYAxes)) {
      s_.YAxesIndex = kUpDown;
      parts.push_back("up-down");
    }
    // With compression and both axes given there is nothing to add, and an empty phrase would
    // leave a stray comma in the line.
    if (!parts.empty()) settled_.push_back(Join(parts));
  }

  const SignalSurvey& survey_;
  double rate_hz_;
  const ReceiverFields& given_;
  const std::string& interface_words_;
  SettingsRecord& s_;
  // Phrases for the line: settled_ is joined with commas, and the notes of missing_ follow, each
  // after a semicolon.
  std::vector<std::string> settled_;
  std::vector<std::string> missing_;
  std::size_t skip_samples_ = 0;
};

}  // namespace

AutoSettled SettleReceiver(const SignalSurvey& survey, double sample_rate_hz,
                           const ReceiverFields& given, const std::string& interface_words,
                           SettingsRecord& settings) {
  return Settler(survey, sample_rate_hz, given, interface_words, settings).Run();
}

std::string InterfaceWords(receiver::InterfaceKind used, const std::string& heard) {
  const std::string name(receiver::InterfaceName(used));
  // The classifier's verdict without its reasons: "fm", "am", "neither am nor fm".
  const std::string verdict = heard.substr(0, heard.find(" ("));
  // Without " (" in `heard`, find returns npos and the whole text is the verdict. A verdict that
  // agrees with the interface adds nothing; "neither am nor fm" with the am interface gives
  // "interface am (neither am nor fm heard)".
  if (verdict.empty() || verdict == name) return "interface " + name;
  if (verdict == "fm") return "interface " + name + " (fm heard; the HF fax interface)";
  return "interface " + name + " (" + verdict + " heard)";
}

}  // namespace orvex
