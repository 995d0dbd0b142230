/*
 * Checks how the list indices and numbers of a settings record become the parameters the receiver
 * works with. Most tests change a few fields of the default settings, derive, and compare the
 * results. Derivation writes into an existing ReceiverParams, and an index outside its list leaves
 * the old value there, so the outcome can depend on what was derived before. Some tests therefore
 * start from a fresh object and others deliberately derive twice into the same one.
 */
#include "settings/receiver_params.h"

#include <gtest/gtest.h>

#include "settings/settings_state.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

class ReceiverParamsTest : public ::testing::Test {
 protected:
  // Settings and parameters are globals, so they are reset before and after each test to keep one
  // test's values out of the next.
  void SetUp() override {
    TheSettings = DefaultSettings();
    TheReceiverParams = ReceiverParams{};
  }
  void TearDown() override {
    TheSettings = DefaultSettings();
    TheReceiverParams = ReceiverParams{};
    ProgramDir.clear();
  }
  static ReceiverParams Derived(const SettingsRecord& settings) {
    // A new object for each call, so nothing is carried over from an earlier derivation; damaged
    // indices then show the built-in defaults.
    ReceiverParams params;
    DeriveReceiverParams(settings, params);
    return params;
  }
};

// With no settings file: 240 lines per minute, no compression, right-to-left
// and bottom-to-top, start tone 300 Hz, stop tone 450 Hz, black phasing,
// black at 1000 Hz and white at 5000 Hz.
TEST_F(ReceiverParamsTest, TheDefaultsGiveTheBuiltInReception) {
  // The form without arguments reads TheSettings and writes TheReceiverParams, both reset by
  // SetUp.
  DeriveReceiverParams();
  const ReceiverParams& p = TheReceiverParams;
  EXPECT_EQ(p.ComPort, 1);
  EXPECT_FALSE(p.Printer24Pin);
  EXPECT_EQ(p.ClockFrequency, 1193180.0);
  EXPECT_EQ(p.LinesPerMinute, 240);
  EXPECT_EQ(p.CompressionFactor, 1.0);
  EXPECT_FALSE(p.BothEdges);
  EXPECT_TRUE(p.RightToLeft);
  EXPECT_TRUE(p.DownToUp);
  EXPECT_FALSE(p.BlackWhitePalette);
  EXPECT_TRUE(p.StartToneEnabled);
  EXPECT_EQ(p.StartToneHz, 300);
  EXPECT_TRUE(p.StopToneEnabled);
  EXPECT_EQ(p.StopToneHz, 450);
  EXPECT_TRUE(p.PhasingEnabled);
  EXPECT_EQ(p.PhasingColour, 0);
  EXPECT_EQ(p.SaveFormat, kFormatFig);
  EXPECT_TRUE(p.PrintNormal);
  EXPECT_EQ(p.BufferDir, "");
  EXPECT_EQ(p.BlackFrequency, 1000);
  EXPECT_EQ(p.WhiteFrequency, 5000);
  EXPECT_EQ(p.FrequencySpan, 4000);
}

TEST_F(ReceiverParamsTest, EveryListValueMapsAsTabled) {
  // The two-entry lists are set to the entry that is not the default, so a field that was never
  // written would show up.
  SettingsRecord s = DefaultSettings();
  s.SerialPortIndex = 1;
  s.PrinterIndex = 1;
  s.DutyCycleIndex = 1;
  s.XAxesIndex = 0;
  s.YAxesIndex = 0;
  s.PaletteIndex = 1;
  s.PrinterFormatIndex = 1;
  SetBufferPath(s, "/var/fax/");
  ReceiverParams p = Derived(s);
  EXPECT_EQ(p.ComPort, 2);
  EXPECT_TRUE(p.Printer24Pin);
  EXPECT_TRUE(p.BothEdges);
  EXPECT_FALSE(p.RightToLeft);
  EXPECT_FALSE(p.DownToUp);
  EXPECT_TRUE(p.BlackWhitePalette);
  EXPECT_FALSE(p.PrintNormal);
  EXPECT_EQ(p.BufferDir, "/var/fax/");

  const std::uint16_t lines[] = {60, 120, 240};
  const double compression[] = {1.0, 4.0 / 3.0, 12.0 / 5.0};
  const std::uint8_t formats[] = {kFormatFig, kFormatGif, kFormatTif};  // 0 -> 1, 1 -> 0, 2 -> 2
  // One index drives three lists at once; index 1, for example, must give 120 lines, 4/3 and the
  // GIF format.
  for (std::uint16_t i = 0; i < 3; ++i) {
    s.LinesPerMinuteIndex = i;
    s.CompressionIndex = i;
    s.SavingFormatIndex = i;
    p = Derived(s);
    EXPECT_EQ(p.LinesPerMinute, lines[i]);
    EXPECT_DOUBLE_EQ(p.CompressionFactor, compression[i]);
    EXPECT_EQ(p.SaveFormat, formats[i]);
  }
  // The loop compares formats by name only, so the numbers behind the names are checked here.
  EXPECT_EQ(kFormatGif, 0);
  EXPECT_EQ(kFormatFig, 1);
  EXPECT_EQ(kFormatTif, 2);
}

TEST_F(ReceiverParamsTest, TonesAndPhasing) {
  SettingsRecord s = DefaultSettings();
  const struct {
    std::uint16_t index;
    bool start_enabled;
    std::uint16_t start_hz;
    bool stop_enabled;
    std::uint16_t stop_hz;
    bool phasing_enabled;
    std::uint16_t phasing_colour;
  } cases[] = {
      {0, false, 10000, false, 10000, false, 0},
      {1, true, 300, true, 450, true, 0},
      {2, true, 300, true, 200, true, 1},  // start tone 2 is outside its list: kept
  };
  // Shared by all cases, whose order therefore matters: index 2 is no valid start tone and keeps
  // the enabled 300 Hz from index 1. Straight after index 0 it would keep the disabled 10000 Hz
  // instead.
  ReceiverParams p;
  for (const auto& c : cases) {
    s.StartToneIndex = c.index;
    s.StopToneIndex = c.index;
    s.PhasingIndex = c.index;
    DeriveReceiverParams(s, p);
    EXPECT_EQ(p.StartToneEnabled, c.start_enabled) << c.index;
    EXPECT_EQ(p.StartToneHz, c.start_hz) << c.index;
    EXPECT_EQ(p.StopToneEnabled, c.stop_enabled) << c.index;
    EXPECT_EQ(p.StopToneHz, c.stop_hz) << c.index;
    EXPECT_EQ(p.PhasingEnabled, c.phasing_enabled) << c.index;
    EXPECT_EQ(p.PhasingColour, c.phasing_colour) << c.index;
  }
}

TEST_F(ReceiverParamsTest, ClockIsTakenUnchangedAndZeroStaysZero) {
  SettingsRecord s = DefaultSettings();
  // Zero counts as a valid clock; only negative values are rejected, as the damaged-value tests
  // show.
  s.InternalClock = 0;
  EXPECT_EQ(Derived(s).ClockFrequency, 0.0);
  s.InternalClock = 1234567;
  EXPECT_EQ(Derived(s).ClockFrequency, 1234567.0);
}

TEST_F(ReceiverParamsTest, SpanIsSixteenBitUnsigned) {
  SettingsRecord s = DefaultSettings();
  s.FrequencySpan = 9999;  // the stored span is never read
  s.BlackFrequency = 2300;
  s.WhiteFrequency = 1500;
  const ReceiverParams p = Derived(s);
  EXPECT_EQ(p.BlackFrequency, 2300);
  EXPECT_EQ(p.WhiteFrequency, 1500);
  // White lies below black here, so 1500 - 2300 = -800 wraps to 64736 in sixteen bits.
  EXPECT_EQ(p.FrequencySpan, 65536 - 800);
}

// Damaged values after a good derivation keep what the fields had.
TEST_F(ReceiverParamsTest, ValuesOutsideTheirListsKeepThePreviousDerivedValue) {
  SettingsRecord s = DefaultSettings();
  s.SerialPortIndex = 1;
  s.LinesPerMinuteIndex = 0;
  s.CompressionIndex = 1;
  s.XAxesIndex = 0;
  s.SavingFormatIndex = 2;
  s.PhasingIndex = 2;
  ReceiverParams p;
  // This first derivation uses several non-default values, so a kept value can be told from a
  // fallback to the default: 60 lines per minute, for instance, and not 240.
  DeriveReceiverParams(s, p);

  SettingsRecord damaged = s;
  // Many of these indices are the first one past the end: 2 for a list of two entries, 3 for a
  // list of three.
  damaged.SerialPortIndex = 2;
  damaged.PrinterIndex = 0xFFFF;
  damaged.InternalClock = -5;
  damaged.LinesPerMinuteIndex = 3;
  damaged.CompressionIndex = 7;
  damaged.DutyCycleIndex = 2;
  damaged.XAxesIndex = 2;
  damaged.YAxesIndex = 2;
  damaged.PaletteIndex = 2;
  damaged.StartToneIndex = 2;
  damaged.StopToneIndex = 3;
  damaged.PhasingIndex = 3;
  damaged.SavingFormatIndex = 3;
  damaged.PrinterFormatIndex = 2;
  // Copied before the second derivation, for the fields whose expected value is simply what they
  // held.
  const ReceiverParams before = p;
  DeriveReceiverParams(damaged, p);
  // Port 2 comes from the earlier index 1, not from the damaged index, which happens to be 2 as
  // well.
  EXPECT_EQ(p.ComPort, 2);
  EXPECT_EQ(p.Printer24Pin, before.Printer24Pin);
  EXPECT_EQ(p.ClockFrequency, before.ClockFrequency);
  EXPECT_EQ(p.LinesPerMinute, 60);
  EXPECT_DOUBLE_EQ(p.CompressionFactor, 4.0 / 3.0);
  EXPECT_EQ(p.BothEdges, before.BothEdges);
  EXPECT_FALSE(p.RightToLeft);
  EXPECT_EQ(p.DownToUp, before.DownToUp);
  EXPECT_EQ(p.BlackWhitePalette, before.BlackWhitePalette);
  EXPECT_EQ(p.StartToneHz, 300);
  EXPECT_EQ(p.StopToneHz, 450);
  EXPECT_EQ(p.PhasingColour, 1);
  EXPECT_EQ(p.SaveFormat, kFormatTif);
  EXPECT_EQ(p.PrintNormal, before.PrintNormal);
}

// Before any derivation there is nothing to keep: the built-in defaults
// stand in, so no zero line rate or compression reaches the receiver.
TEST_F(ReceiverParamsTest, DamagedValuesAtTheFirstDerivationGiveTheDefaults) {
  SettingsRecord s = DefaultSettings();
  s.SerialPortIndex = 9;
  s.InternalClock = -1;
  s.LinesPerMinuteIndex = 0xFFFF;
  s.CompressionIndex = 3;
  s.XAxesIndex = 5;
  s.StopToneIndex = 3;
  s.SavingFormatIndex = 3;
  s.PrinterFormatIndex = 2;
  // Derived starts from an object that has never been filled, which makes this a first derivation.
  const ReceiverParams p = Derived(s);
  EXPECT_EQ(p.ComPort, 1);
  EXPECT_EQ(p.ClockFrequency, 1193180.0);
  EXPECT_EQ(p.LinesPerMinute, 240);
  EXPECT_EQ(p.CompressionFactor, 1.0);
  EXPECT_TRUE(p.RightToLeft);
  EXPECT_TRUE(p.StopToneEnabled);
  EXPECT_EQ(p.StopToneHz, 450);
  EXPECT_EQ(p.SaveFormat, kFormatFig);
  EXPECT_TRUE(p.PrintNormal);
}

TEST_F(ReceiverParamsTest, InitFindsTheStationDirectoryAndTakesTheFrequencies) {
  test_env::TempDir station;
  // Declared after the directory and so destroyed before it: the variable is restored while the
  // directory object still exists.
  test_env::ScopedEnv home("ORVEX_HOME", station.path());
  // A leftover value that must be replaced, not kept or extended.
  ProgramDir = "stale/";
  TheSettings.BlackFrequency = 1200;
  TheSettings.WhiteFrequency = 2200;
  InitReceiverParams();
  EXPECT_EQ(ProgramDir, station.path() + "/");
  EXPECT_EQ(TheReceiverParams.BlackFrequency, 1200);
  EXPECT_EQ(TheReceiverParams.WhiteFrequency, 2200);
  // The span is worked out here as well: 2200 - 1200 = 1000.
  EXPECT_EQ(TheReceiverParams.FrequencySpan, 1000);
  EXPECT_FALSE(TheReceiverParams.derived);  // the lists have not been read yet
}

}  // namespace
}  // namespace orvex
