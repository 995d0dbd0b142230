/*
 * Turns the list indexes of a settings record into the values the receiver works with, by looking
 * each up in a fixed table. Both DeriveReceiverParams overloads end in MapFields, which overwrites
 * only the fields whose setting is acceptable, so what the parameters held before matters.
 * InitReceiverParams fills just the program directory and the frequencies, and leaves the derived
 * flag alone.
 */
#include "settings/receiver_params.h"

#include <array>
#include <cstddef>

#include "platform/dos/dos_path.h"
#include "platform/dos/dos_system.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::uint16_t kDisabledToneHz = 10000;  // never listened for; only fills the field
constexpr std::uint8_t kFirstDosWithProgramPath = 3;

struct Tone {
  bool enabled;
  std::uint16_t hz;
};
struct Phasing {
  bool enabled;
  std::uint16_t colour;  // 0 black, 1 white
};

constexpr std::array<std::uint8_t, 2> kComPorts = {1, 2};
constexpr std::array<bool, 2> kFalseTrue = {false, true};
constexpr std::array<std::uint16_t, 3> kLinesPerMinute = {60, 120, 240};
// The reciprocals of the ratios the dialog names: index 1, "3:4", gives 4/3, and index 2, "5:12",
// gives 2.4.
constexpr std::array<double, 3> kCompressionFactors = {1.0, 4.0 / 3.0, 12.0 / 5.0};
constexpr std::array<Tone, 2> kStartTones = {{{false, kDisabledToneHz}, {true, 300}}};
constexpr std::array<Tone, 3> kStopTones = {{{false, kDisabledToneHz}, {true, 450}, {true, 200}}};
constexpr std::array<Phasing, 3> kPhasings = {{{false, 0}, {true, 0}, {true, 1}}};
// In the order of the dialog's list, not of the format codes: index 0 gives FIG, code 1, and index
// 1 gives GIF, code 0.
constexpr std::array<std::uint8_t, 3> kSaveFormats = {kFormatFig, kFormatGif, kFormatTif};
constexpr std::array<bool, 2> kPrintNormal = {true, false};

// A field takes the value its index chooses; an index outside the list
// leaves it alone.
template <typename T, std::size_t N>
void Choose(std::uint16_t index, const std::array<T, N>& values, T& field) {
  // The index is unsigned, so this one comparison rules out every bad value.
  if (index < N) field = values[index];
}

void MapFields(const SettingsRecord& s, ReceiverParams& p) {
  Choose(s.SerialPortIndex, kComPorts, p.ComPort);
  Choose(s.PrinterIndex, kFalseTrue, p.Printer24Pin);
  // Any count of Hz is taken (0 stays 0: the receiver start reads it as
  // 1193585); a negative one cannot be a frequency and counts as damaged.
  if (s.InternalClock >= 0) p.ClockFrequency = static_cast<double>(s.InternalClock);
  Choose(s.LinesPerMinuteIndex, kLinesPerMinute, p.LinesPerMinute);
  Choose(s.CompressionIndex, kCompressionFactors, p.CompressionFactor);
  Choose(s.DutyCycleIndex, kFalseTrue, p.BothEdges);
  Choose(s.XAxesIndex, kFalseTrue, p.RightToLeft);
  Choose(s.YAxesIndex, kFalseTrue, p.DownToUp);
  Choose(s.PaletteIndex, kFalseTrue, p.BlackWhitePalette);
  // One check covers both fields, so the flag and the frequency always come from the same table
  // row.
  if (s.StartToneIndex < kStartTones.size()) {
    p.StartToneEnabled = kStartTones[s.StartToneIndex].enabled;
    p.StartToneHz = kStartTones[s.StartToneIndex].hz;
  }
  if (s.StopToneIndex < kStopTones.size()) {
    p.StopToneEnabled = kStopTones[s.StopToneIndex].enabled;
    p.StopToneHz = kStopTones[s.StopToneIndex].hz;
  }
  if (s.PhasingIndex < kPhasings.size()) {
    p.PhasingEnabled = kPhasings[s.PhasingIndex].enabled;
    p.PhasingColour = kPhasings[s.PhasingIndex].colour;
  }
  Choose(s.SavingFormatIndex, kSaveFormats, p.SaveFormat);
  Choose(s.PrinterFormatIndex, kPrintNormal, p.PrintNormal);
  p.BufferDir = BufferPathText(s);
  p.BlackFrequency = s.BlackFrequency;
  p.WhiteFrequency = s.WhiteFrequency;
  // Computed afresh instead of taken from the record's own span, which is 0 in the defaults: 5000
  // - 1000 gives 4000.
  p.FrequencySpan = static_cast<std::uint16_t>(s.WhiteFrequency - s.BlackFrequency);
}

}  // namespace

void DeriveReceiverParams(const SettingsRecord& settings, ReceiverParams& params) {
  // The defaults must go in before the real settings: with a LinesPerMinuteIndex of 7, the second
  // pass skips the field and the 240 from this one stands.
  if (!params.derived) MapFields(DefaultSettings(), params);
  MapFields(settings, params);
  params.derived = true;
}

void DeriveReceiverParams() {
  DeriveReceiverParams(TheSettings, TheReceiverParams);
}

void FindProgramDir() {
  if (dos::DosVersion().major < kFirstDosWithProgramPath) return;
  ProgramDir = dos::FSplit(dos::ProgramPath()).dir;
}

void InitReceiverParams() {
  // Cleared first because FindProgramDir may return without assigning, which would leave an older
  // directory in place.
  ProgramDir.clear();
  FindProgramDir();
  TheReceiverParams.BlackFrequency = TheSettings.BlackFrequency;
  TheReceiverParams.WhiteFrequency = TheSettings.WhiteFrequency;
  TheReceiverParams.FrequencySpan =
      static_cast<std::uint16_t>(TheSettings.WhiteFrequency - TheSettings.BlackFrequency);
}

}  // namespace orvex
