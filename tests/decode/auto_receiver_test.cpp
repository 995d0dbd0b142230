#include "decode/auto_receiver.h"

#include <gtest/gtest.h>

#include "settings/settings_record.h"

namespace orvex {
namespace {

// A survey of an IOC 576 transmission at `lpm` with white phasing, its
// first pulse 6 s in, its lines of 0.5 s, black and white as given.
SignalSurvey Survey(std::uint16_t lpm, bool start_tone, bool phasing) {
  SignalSurvey survey;
  survey.seconds = 40;
  if (start_tone) survey.start_tone = HeardTone{kStartTone576Hz, 0, 20000};
  if (phasing) {
    PhasingLines p;
    p.pulse_colour = 1;
    p.lines_per_minute = lpm;
    p.line_cells = 60.0 / lpm * kTrackRateHz;
    p.first_pulse_cell = 6 * kTrackRateHz;
    p.pulse_cells = 0.05 * p.line_cells;
    p.lines = 40;
    survey.phasing = p;
    survey.levels_of_phasing = true;
  }
  survey.levels = BlackWhite{1498, 2288};
  survey.wants_more = false;
  return survey;
}

TEST(SettleReceiver, EveryFreeFieldFromTheSurvey) {
  SettingsRecord s = DefaultSettings();
  const AutoSettled settled = SettleReceiver(Survey(120, true, true), 8000, {}, "", s);
  EXPECT_EQ(s.LinesPerMinuteIndex, 1);
  EXPECT_EQ(s.StartToneIndex, 1);
  EXPECT_EQ(s.PhasingIndex, 2);
  EXPECT_EQ(s.BlackFrequency, 1498);
  EXPECT_EQ(s.WhiteFrequency, 2288);
  EXPECT_NEAR(s.InternalClock, 1193200, 3);
  EXPECT_EQ(s.StopToneIndex, 1);
  EXPECT_EQ(s.CompressionIndex, 2);
  EXPECT_EQ(s.XAxesIndex, 0);
  EXPECT_EQ(s.YAxesIndex, 0);
  EXPECT_EQ(settled.skip_samples, 0u);  // the start tone and the phasing wait
  EXPECT_EQ(settled.line.substr(0, 43), "auto: 120 lpm, IOC 576 (start tone 300 Hz),");
}

TEST(SettleReceiver, GivenFieldsStayAsTheyAre) {
  SettingsRecord s = DefaultSettings();
  ReceiverFields given;
  given.set(Bit(ReceiverField::kLinesPerMinute));
  given.set(Bit(ReceiverField::kBlack));
  given.set(Bit(ReceiverField::kCompression));
  const SettingsRecord before = s;
  const AutoSettled settled = SettleReceiver(Survey(120, true, true), 8000, given, "", s);
  EXPECT_EQ(s.LinesPerMinuteIndex, before.LinesPerMinuteIndex);  // 240, as the station has it
  EXPECT_EQ(s.BlackFrequency, before.BlackFrequency);
  EXPECT_EQ(s.CompressionIndex, before.CompressionIndex);
  EXPECT_EQ(s.WhiteFrequency, 2288);
  // The clock for the measured lines at the line rate the user gave: half
  // a second at 240 lines a minute is beyond the accepted range.
  EXPECT_EQ(s.InternalClock, before.InternalClock);
  EXPECT_NE(settled.line.find("the phasing period gives no clock at 240 lpm"), std::string::npos)
      << settled.line;
}

TEST(SettleReceiver, SixtyLinesAMinuteListenForTheSlowStopTone) {
  SettingsRecord s = DefaultSettings();
  const AutoSettled settled = SettleReceiver(Survey(60, true, true), 8000, {}, "", s);
  EXPECT_EQ(s.StopToneIndex, 2);
  EXPECT_NE(settled.line.find("stop tone 200 Hz (450 Hz is too fast at 60 lpm)"), std::string::npos)
      << settled.line;
}

// Without a start tone the reception begins at the first phasing pulse;
// without phasing either, the station's waits stay and the line says so.
TEST(SettleReceiver, WhatIsMissingStaysTheStations) {
  SettingsRecord s = DefaultSettings();
  const AutoSettled no_tone = SettleReceiver(Survey(120, false, true), 8000, {}, "", s);
  EXPECT_EQ(s.StartToneIndex, 0);
  EXPECT_EQ(no_tone.skip_samples, 6u * 8000u);
  EXPECT_NE(no_tone.line.find("no start tone (the reception begins at the phasing lines)"),
            std::string::npos)
      << no_tone.line;

  SettingsRecord t = DefaultSettings();
  const AutoSettled nothing = SettleReceiver(Survey(120, false, false), 8000, {}, "", t);
  EXPECT_EQ(t.StartToneIndex, 1);
  EXPECT_EQ(t.LinesPerMinuteIndex, DefaultSettings().LinesPerMinuteIndex);
  EXPECT_NE(nothing.line.find("black 1498 Hz, white 2288 Hz (the picture's extremes)"),
            std::string::npos)
      << nothing.line;
  EXPECT_NE(nothing.line.find("no start tone and no phasing lines in the 40 s looked at: 240 lpm"),
            std::string::npos)
      << nothing.line;
}

TEST(InterfaceWords, NameTheInterfaceAndWhatWasHeard) {
  using receiver::InterfaceKind;
  EXPECT_EQ(InterfaceWords(InterfaceKind::kAm, "am (a 2400 Hz carrier whose amplitude moves)"),
            "interface am");
  EXPECT_EQ(InterfaceWords(InterfaceKind::kFm, "fm (a tone moving between 1500 and 2300 Hz)"),
            "interface fm");
  EXPECT_EQ(InterfaceWords(InterfaceKind::kSquarer, "fm (a tone moving between 1500 and 2300 Hz)"),
            "interface squarer (fm heard; the HF fax interface)");
  EXPECT_EQ(InterfaceWords(InterfaceKind::kSquarer, "neither am nor fm (no signal)"),
            "interface squarer (neither am nor fm heard)");
}

}  // namespace
}  // namespace orvex
