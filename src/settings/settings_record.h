// The settings record: every user setting of the station in one fixed 164-byte
// record, little-endian, no header. It is the data of the three settings
// dialogs, the whole content of the settings file "ORVEX.CNF", and the source
// of the receiver parameters.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr std::size_t kSettingsRecordSize = 164;
inline constexpr std::size_t kBufferPathBytes = 80;  // length byte + up to 79 characters

#pragma pack(push, 1)
struct SettingsRecord {
  std::uint16_t SerialPortIndex;      // 0 COM1, 1 COM2
  std::uint16_t PrinterIndex;         // 0 "EPSON 9", 1 "EPSON 24"
  std::int32_t InternalClock;         // timer input clock in Hz; 0 means 1193585
  std::uint16_t LinesPerMinuteIndex;  // 0 = 60, 1 = 120, 2 = 240
  std::uint16_t CompressionIndex;     // "1:1", "3:4", "5:12"
  std::uint16_t DutyCycleIndex;       // "unknown", "50%"
  std::uint16_t XAxesIndex;           // "Left-right", "Right-left"
  std::uint16_t YAxesIndex;           // "Up-down", "Down-up"
  std::uint16_t PaletteIndex;         // "Color", "b/w"
  std::uint16_t StartToneIndex;       // "Disabled", "300 Hz"
  std::uint16_t StopToneIndex;        // "Disabled", "450 Hz", "200 Hz"
  std::uint16_t PhasingIndex;         // "None", "Black", "White"
  std::array<std::uint8_t, kBufferPathBytes> BufferPath;  // length-prefixed string
  std::uint16_t SavingFormatIndex;                        // "Figure", ".GIF", ".TIF"
  std::uint16_t PrinterFormatIndex;                       // "Normal", "Inverted"
  std::uint16_t BlackFrequency;                           // Hz shown as black
  std::uint16_t WhiteFrequency;                           // Hz shown as white
  std::uint16_t FrequencySpan;                            // written by calibration, never read back
  RgbPalette ColourPalette;
  bool operator==(const SettingsRecord&) const = default;
};
#pragma pack(pop)

// The file is the record's memory image, so the host must be little-endian.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(SettingsRecord) == kSettingsRecordSize);
static_assert(offsetof(SettingsRecord, PrinterIndex) == 2);
static_assert(offsetof(SettingsRecord, InternalClock) == 4);
static_assert(offsetof(SettingsRecord, LinesPerMinuteIndex) == 8);
static_assert(offsetof(SettingsRecord, CompressionIndex) == 10);
static_assert(offsetof(SettingsRecord, StopToneIndex) == 22);
static_assert(offsetof(SettingsRecord, PhasingIndex) == 24);
static_assert(offsetof(SettingsRecord, BufferPath) == 26);
static_assert(offsetof(SettingsRecord, SavingFormatIndex) == 106);
static_assert(offsetof(SettingsRecord, PrinterFormatIndex) == 108);
static_assert(offsetof(SettingsRecord, BlackFrequency) == 110);
static_assert(offsetof(SettingsRecord, WhiteFrequency) == 112);
static_assert(offsetof(SettingsRecord, FrequencySpan) == 114);
static_assert(offsetof(SettingsRecord, ColourPalette) == 116);

inline constexpr std::size_t kBufferPathMaxLength = kBufferPathBytes - 1;

// The built-in defaults, in force when no settings file exists.
SettingsRecord DefaultSettings();

// The buffer path as text. A length byte above 79 (a damaged file) is read as
// 79, so the text never reaches past the field.
std::string BufferPathText(const SettingsRecord& settings);
// Stores a path, cut to 79 characters; the unused rest of the field is zeroed.
void SetBufferPath(SettingsRecord& settings, std::string_view path);

}  // namespace orvex
