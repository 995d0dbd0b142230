/*
 * Builds the default settings record and converts its buffer path between text and the
 * length-prefixed field. Both path functions apply the same 79-character limit, so a path that
 * SetBufferPath has cut reads back unchanged through BufferPathText.
 */
#include "settings/settings_record.h"

#include <algorithm>

namespace orvex {
namespace {

constexpr std::int32_t kDefaultInternalClock = 1193180;  // Hz, the PC's timer input
constexpr std::uint16_t kDefaultBlackFrequency = 1000;   // Hz
constexpr std::uint16_t kDefaultWhiteFrequency = 5000;   // Hz

// The default colour palette: a grey ramp, brighter steps at the dark end.
constexpr std::array<std::uint8_t, kPaletteColours> kDefaultGreyRamp = {
    0, 7, 11, 15, 18, 24, 28, 31, 34, 37, 40, 45, 49, 54, 58, 63};

}  // namespace

SettingsRecord DefaultSettings() {
  // The braces zero the whole record, so no byte of it is left indeterminate when it is written to
  // disk as a memory image.
  SettingsRecord settings{};
  settings.SerialPortIndex = 0;  // COM1
  settings.PrinterIndex = 0;     // "EPSON 9"
  settings.InternalClock = kDefaultInternalClock;
  settings.LinesPerMinuteIndex = 2;  // 240
  settings.CompressionIndex = 0;     // "1:1"
  settings.DutyCycleIndex = 0;       // "unknown"
  settings.XAxesIndex = 1;           // "Right-left"
  settings.YAxesIndex = 1;           // "Down-up"
  settings.PaletteIndex = 0;         // "Color"
  settings.StartToneIndex = 1;       // "300 Hz"
  settings.StopToneIndex = 1;        // "450 Hz"
  settings.PhasingIndex = 1;         // "Black"
  settings.BufferPath.fill(0);       // empty
  settings.SavingFormatIndex = 0;    // "Figure"
  settings.PrinterFormatIndex = 0;   // "Normal"
  settings.BlackFrequency = kDefaultBlackFrequency;
  settings.WhiteFrequency = kDefaultWhiteFrequency;
  settings.FrequencySpan = 0;
  // Equal red, green and blue make each entry a pure grey; colour 1, for example, becomes 7, 7, 7.
  for (std::size_t colour = 0; colour < kDefaultGreyRamp.size(); ++colour) {
    const std::uint8_t grey = kDefaultGreyRamp[colour];
    settings.ColourPalette[colour] = RgbEntry{grey, grey, grey};
  }
  return settings;
}

std::string BufferPathText(const SettingsRecord& settings) {
  // Byte 0 holds the length and the text starts at byte 1: a length byte of 200 is cut to 79,
  // which ends exactly at the field's last byte.
  const std::size_t length = std::min<std::size_t>(settings.BufferPath[0], kBufferPathMaxLength);
  return std::string(settings.BufferPath.begin() + 1, settings.BufferPath.begin() + 1 + length);
}

void SetBufferPath(SettingsRecord& settings, std::string_view path) {
  const std::size_t length = std::min(path.size(), kBufferPathMaxLength);
  // Zeroed before the copy, so a shorter path leaves no tail of the former one in the record.
  settings.BufferPath.fill(0);
  settings.BufferPath[0] = static_cast<std::uint8_t>(length);
  std::copy_n(path.begin(), length, settings.BufferPath.begin() + 1);
}

}  // namespace orvex
