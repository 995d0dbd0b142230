/*
 * Pins down the settings record in memory: its built-in values, the byte offset of its fields, and
 * the limits of its length-prefixed path. The layout test fills a plain byte array with Put16 and
 * copies it over a SettingsRecord, so a moved, resized or padded field reads back a wrong number.
 * No file or global is touched; each test works on its own local record.
 */
#include "settings/settings_record.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

namespace orvex {
namespace {

// Writes low byte first whatever the host's byte order; the caller keeps offset + 1 inside the
// array.
void Put16(std::array<std::uint8_t, kSettingsRecordSize>& bytes, std::size_t offset,
           std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(DefaultSettings, AreTheBuiltInStation) {
  const SettingsRecord s = DefaultSettings();
  EXPECT_EQ(s.SerialPortIndex, 0);
  EXPECT_EQ(s.PrinterIndex, 0);
  EXPECT_EQ(s.InternalClock, 1193180);
  EXPECT_EQ(s.LinesPerMinuteIndex, 2);
  EXPECT_EQ(s.CompressionIndex, 0);
  EXPECT_EQ(s.DutyCycleIndex, 0);
  EXPECT_EQ(s.XAxesIndex, 1);
  EXPECT_EQ(s.YAxesIndex, 1);
  EXPECT_EQ(s.PaletteIndex, 0);
  EXPECT_EQ(s.StartToneIndex, 1);
  EXPECT_EQ(s.StopToneIndex, 1);
  EXPECT_EQ(s.PhasingIndex, 1);
  EXPECT_EQ(BufferPathText(s), "");
  EXPECT_EQ(s.SavingFormatIndex, 0);
  EXPECT_EQ(s.PrinterFormatIndex, 0);
  EXPECT_EQ(s.BlackFrequency, 1000);
  EXPECT_EQ(s.WhiteFrequency, 5000);
  EXPECT_EQ(s.FrequencySpan, 0);
  // The steps are uneven (7, 4, 4, 3, 6 and so on), so the greys are listed and not computed.
  const int ramp[] = {0, 7, 11, 15, 18, 24, 28, 31, 34, 37, 40, 45, 49, 54, 58, 63};
  for (std::size_t colour = 0; colour < s.ColourPalette.size(); ++colour) {
    // The cast is needed because braces around RgbEntry's values reject a narrowing from int.
    const auto grey = static_cast<std::uint8_t>(ramp[colour]);
    EXPECT_EQ(s.ColourPalette[colour], (RgbEntry{grey, grey, grey})) << "colour " << colour;
  }
}

// A record laid out by hand, byte by byte, read through the structure.
TEST(SettingsRecord, FieldsSitAtTheirByteOffsetsLittleEndian) {
  std::array<std::uint8_t, kSettingsRecordSize> bytes{};
  Put16(bytes, 0, 1);       // SerialPortIndex
  Put16(bytes, 2, 1);       // PrinterIndex
  Put16(bytes, 4, 0x34DC);  // InternalClock = 0x001234DC
  Put16(bytes, 6, 0x0012);
  // Nine different values with both bytes in use: swapped bytes would turn 0x0105 into 0x0501, and
  // a field shifted by one would show its neighbour's number.
  for (std::size_t i = 0; i < 9; ++i)
    Put16(bytes, 8 + 2 * i, static_cast<std::uint16_t>(0x0100 + i));
  bytes[26] = 4;  // BufferPath "/fax"
  std::memcpy(&bytes[27], "/fax", 4);
  Put16(bytes, 106, 2);     // SavingFormatIndex
  Put16(bytes, 108, 1);     // PrinterFormatIndex
  Put16(bytes, 110, 1500);  // BlackFrequency
  Put16(bytes, 112, 2300);  // WhiteFrequency
  Put16(bytes, 114, 800);   // FrequencySpan
  // Each byte holds its own index, so entry n must read 3n, 3n + 1, 3n + 2; entry 15 gives 45, 46,
  // 47.
  for (std::size_t i = 0; i < 48; ++i)
    bytes[116 + i] = static_cast<std::uint8_t>(i);

  SettingsRecord s;
  // Copies kSettingsRecordSize bytes, so the structure must be that large and trivially copyable.
  std::memcpy(&s, bytes.data(), bytes.size());
  EXPECT_EQ(s.SerialPortIndex, 1);
  EXPECT_EQ(s.PrinterIndex, 1);
  EXPECT_EQ(s.InternalClock, 0x001234DC);
  EXPECT_EQ(s.LinesPerMinuteIndex, 0x0100);
  EXPECT_EQ(s.CompressionIndex, 0x0101);
  EXPECT_EQ(s.DutyCycleIndex, 0x0102);
  EXPECT_EQ(s.XAxesIndex, 0x0103);
  EXPECT_EQ(s.YAxesIndex, 0x0104);
  EXPECT_EQ(s.PaletteIndex, 0x0105);
  EXPECT_EQ(s.StartToneIndex, 0x0106);
  EXPECT_EQ(s.StopToneIndex, 0x0107);
  EXPECT_EQ(s.PhasingIndex, 0x0108);
  EXPECT_EQ(BufferPathText(s), "/fax");
  EXPECT_EQ(s.SavingFormatIndex, 2);
  EXPECT_EQ(s.PrinterFormatIndex, 1);
  EXPECT_EQ(s.BlackFrequency, 1500);
  EXPECT_EQ(s.WhiteFrequency, 2300);
  EXPECT_EQ(s.FrequencySpan, 800);
  EXPECT_EQ(s.ColourPalette[0], (RgbEntry{0, 1, 2}));
  EXPECT_EQ(s.ColourPalette[15], (RgbEntry{45, 46, 47}));
}

TEST(BufferPath, IsCutTo79CharactersAndADamagedLengthIsBounded) {
  SettingsRecord s = DefaultSettings();
  // The field spans bytes 26 to 105: one length byte and room for 79 characters, so 21 of these
  // 100 are dropped.
  SetBufferPath(s, std::string(100, 'p'));
  EXPECT_EQ(s.BufferPath[0], 79);
  EXPECT_EQ(BufferPathText(s), std::string(79, 'p'));

  // Five characters fill BufferPath[1] to [5]; index 6 held a 'p' from the longer path and must be
  // cleared.
  SetBufferPath(s, "/tmp/");
  EXPECT_EQ(BufferPathText(s), "/tmp/");
  EXPECT_EQ(s.BufferPath[6], 0);  // the old text is gone

  // A length above 79 would carry a reader past the path into the fields after it, so
  // BufferPathText has to limit it.
  s.BufferPath[0] = 200;  // as a damaged file may hold
  EXPECT_EQ(BufferPathText(s).size(), 79u);
}

}  // namespace
}  // namespace orvex
