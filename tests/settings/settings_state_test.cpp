/*
 * Changes the settings state through its separate names, then assigns a fresh value to the one
 * object behind them and checks that the whole and its parts are back at their defaults.
 */
#include "settings/settings_state.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(SettingsState, AResetStateEqualsAFreshOne) {
  TheSettings.LinesPerMinuteIndex = 0;
  TheSettings.ColourPalette[15].blue = 1;
  DeriveReceiverParams();
  ProgramDir = "/tmp/station/";
  TheSettingsFile.refused = true;
  TheSettingsFile.problem = "ORVEX.CNF is not one record";
  EXPECT_FALSE(TheSettingsState == SettingsState{});
  TheSettingsState = {};
  EXPECT_TRUE(TheSettingsState == SettingsState{});
  EXPECT_TRUE(TheSettings == DefaultSettings());
  EXPECT_FALSE(TheReceiverParams.derived);
  EXPECT_EQ(ProgramDir, "");
}

}  // namespace
}  // namespace orvex
