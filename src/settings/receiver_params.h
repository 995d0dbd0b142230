// The run-time values derived from the settings record before every receiver
// command: port, clock, line rate, compression, edge mode, directions,
// palette choice, tones, phasing, save format, printer flags, buffer
// directory and the calibrated frequencies.
#pragma once

#include <cstdint>
#include <string>

#include "settings/settings_record.h"

namespace orvex {

struct ReceiverParams {
  std::uint8_t ComPort = 0;
  bool Printer24Pin = false;
  double ClockFrequency = 0;
  std::uint16_t LinesPerMinute = 0;
  double CompressionFactor = 0;
  bool BothEdges = false;
  bool RightToLeft = false;
  bool DownToUp = false;
  bool BlackWhitePalette = false;
  bool StartToneEnabled = false;
  std::uint16_t StartToneHz = 0;
  bool StopToneEnabled = false;
  std::uint16_t StopToneHz = 0;
  bool PhasingEnabled = false;
  std::uint16_t PhasingColour = 0;  // 0 black, 1 white
  std::uint8_t SaveFormat = 0;      // 0 GIF, 1 FIG, 2 TIF
  bool PrintNormal = false;
  std::string BufferDir;  // at most 79 characters
  std::uint16_t BlackFrequency = 0;
  std::uint16_t WhiteFrequency = 0;
  std::uint16_t FrequencySpan = 0;
  // Set by the first derivation. Before it, a settings value outside its
  // list gives the field its built-in default instead of the start-up zero.
  bool derived = false;
  bool operator==(const ReceiverParams&) const = default;
};

// Image-format codes used throughout.
inline constexpr std::uint8_t kFormatGif = 0;
inline constexpr std::uint8_t kFormatFig = 1;
inline constexpr std::uint8_t kFormatTif = 2;

// Fills `params` from `settings`, field by field. A value outside its list (a
// damaged file) leaves the derived field as it was, or, before the first
// derivation, gives it the built-in default's value, so that no zero line
// rate or compression reaches the receiver.
void DeriveReceiverParams(const SettingsRecord& settings, ReceiverParams& params);
// The same on TheSettings and TheReceiverParams; every receiver command calls
// it first.
void DeriveReceiverParams();

// Sets ProgramDir to the directory part, with its trailing "/", of the
// program's own path as DOS reports it; before DOS 3, which reports no
// program path, it leaves ProgramDir as it is.
void FindProgramDir();
// Start-up, before the settings file is read: empties ProgramDir and finds
// it, then takes the black and white frequencies of TheSettings (still the
// defaults) into TheReceiverParams and computes the span.
void InitReceiverParams();

}  // namespace orvex
