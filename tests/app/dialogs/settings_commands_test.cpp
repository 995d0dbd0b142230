// The Options menu's settings commands in the station: each opens its dialog
// over the settings in memory, nothing is written when a dialog closes, and
// the changes reach ORVEX.CNF at exit and come back from it at the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/dialogs/hardware_dialog.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/dialogs/receiver_dialog.h"
#include "app/dialogs/settings_dialog_fixture.h"
#include "decode/receiver_presets.h"
#include "platform/tv/managers.h"
#include "settings/buffer_path.h"
#include "settings/settings_state.h"

namespace orvex::test {
namespace {

class SettingsCommandsTest : public SettingsDialogTest {
 protected:
  std::filesystem::path SettingsPath() const { return home / "ORVEX.CNF"; }
  std::string ReadSettingsFile() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Options, then the item so many rows below "Set clock".
  void OpenHardware() { OpenMenuItem('o', 1); }
  void OpenReceiver() { OpenMenuItem('o', 2); }
  void OpenPreferences() { OpenMenuItem('o', 3); }
};

TEST_F(SettingsCommandsTest, TheOptionsMenuOpensEachDialogOverTheSettings) {
  OpenHardware();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas("Set hardware"));
    EXPECT_EQ(Hint(), "Hardware connected to COM1");
  });
  term.Key(tv::kbRight);
  term.Key(tv::GetAltCode('k'));
  OpenReceiver();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas("Set receiver"));
    EXPECT_EQ(Hint(), "Set receiver to FAX 120 lpm");
  });
  term.Key(tv::kbEnter);  // FAX 120 pressed
  term.Key(tv::GetAltCode('k'));
  OpenPreferences();
  term.Then([&] {
    EXPECT_TRUE(ScreenHas("Preferences"));
    EXPECT_EQ(Hint(), "The directory that store buffer");
  });
  term.Type("PICS");
  term.Key(tv::GetAltCode('k'));
  term.Then([&] {
    // Back on the main screen, the settings changed in memory only.
    EXPECT_EQ(Hint(), "");
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  });
  Run();
  SettingsRecord expected = DefaultSettings();
  expected.SerialPortIndex = 1;
  ApplyReceiverPreset(kReceiverPresets[0], expected);
  SetBufferPath(expected, "PICS/");
  EXPECT_TRUE(SameRecord(TheSettings, expected));
}

TEST_F(SettingsCommandsTest, ChangesReachTheFileAtExitAndTheDialogsShowThemAtTheNextStart) {
  term.Key(tv::kbEnter);  // closes the box that tells what a first start assumed
  OpenReceiver();
  term.Key(tv::GetAltCode('l'));
  term.Key(tv::kbUp);  // 120 lines a minute
  term.Key(tv::GetAltCode('k'));
  OpenPreferences();
  term.Key(tv::GetAltCode('s'));
  term.Key(tv::kbRight);  // .GIF
  term.Key(tv::GetAltCode('k'));
  term.Key(tv::kbAltX);
  EXPECT_EQ(RunMainFlow(), 0);
  const std::string saved = ReadSettingsFile();
  ASSERT_EQ(saved.size(), kSettingsRecordSize);
  SettingsRecord record{};
  std::memcpy(&record, saved.data(), sizeof record);
  EXPECT_EQ(Value(record.LinesPerMinuteIndex), 1);
  EXPECT_EQ(Value(record.SavingFormatIndex), 1);

  // A new start from the defaults: only the file can bring the changes back.
  TheSettingsState = {};
  InitReceiverParams();
  OpenReceiver();
  term.Then([&] {
    EXPECT_TRUE(ShowsChosen({4, 2}, {3, 3}, 1, "120"));
    SaveScreen("receiver_dialog_after_restart");
  });
  term.Key(tv::kbEsc);
  OpenPreferences();
  term.Then([&] { EXPECT_TRUE(ScreenHas(RadioItem(".GIF", true))); });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  EXPECT_EQ(RunMainFlow(), 0);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(SettingsCommandsTest, WithMemoryLowEachDialogIsRefusedWithTheMessageAndTheRecordKept) {
  settings.InternalClock = 0;  // would keep the hardware dialog open
  const SettingsRecord before = settings;
  for (const auto execute :
       {&ExecuteHardwareDialog, &ExecuteReceiverDialog, &ExecutePreferencesDialog}) {
    RunAsCommand([&, execute] {
      tv::ReleaseSafetyPool();
      result = execute(app(), settings);
      tv::DoneMemory();
      tv::InitMemory();
    });
    term.Then([&] { EXPECT_TRUE(ScreenHas("Not enough memory")) << ScreenText(); });
    term.Key(tv::kbEnter);
    term.Then([&] {
      EXPECT_EQ(result, tv::cmCancel);
      EXPECT_FALSE(ScreenHas("Not enough memory"));
    });
  }
  Run();
  EXPECT_TRUE(SameRecord(settings, before));
}

}  // namespace
}  // namespace orvex::test
