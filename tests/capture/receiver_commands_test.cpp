// The receiver commands as the shell starts them, on virtual time: the test
// transmitter (or a sample feeder) on COM1, keys typed at given moments,
// pictures saved into a directory of the test's own.
#include "capture/receiver_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "capture/signal_watch.h"
#include "capture/text_interface.h"
#include "command_fixture.h"
#include "files/files_state.h"
#include "files/image_load_save.h"
#include "platform/pc/uart8250.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/vga/registers.h"
#include "screen/display_driver.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

namespace keys = pc::keys;
using test::CommandTest;
using test::IsDefaultName;
using test::kPictureRows;
using test::ReceptionCounter;

// One CaptureCommand call runs through both receptions. The call doesn't return until the session
// ends, so all keys and screen shots are queued beforehand at virtual times measured from the
// transmitter's schedule.
TEST_F(CommandTest, CaptureEndedByEnterThenF4CapturesAgainOnAClearedPageAndSSaves) {
  TheSettings.SavingFormatIndex = 1;  // GIF
  ConnectTransmitter();
  ReceptionCounter receptions(station_.machine());
  const double enter_s = PictureOf(0) + 3;
  station_.TypeKeyAt(At(enter_s), keys::kEnter);
  station_.TypeKeyAt(At(enter_s + 1), keys::kF4);
  station_.TypeKeyAt(At(StopToneOf(1) + 2), keys::kS);
  ShotAt(At(enter_s - 1), "capture_command_receiving");
  ShotAt(At(enter_s + 0.8), "capture_command_pan_menu");
  ShotAt(At(enter_s + 2), "capture_command_after_f4");
  ShotAt(At(StopToneOf(1) + 1.5), "capture_command_pan_menu_again");

  // Zero doubles as "not taken yet". The hook runs while the command idles and keeps the first
  // nonzero line count seen from half a second after Enter, which is half a second before F4
  // starts the next picture.
  std::uint16_t lines_at_f4 = 0;
  const int hook = station_.machine().AddIdleHook([&] {
    if (lines_at_f4 == 0 && station_.machine().Now() >= At(enter_s + 0.5)) lines_at_f4 = ImageLines;
  });
  EXPECT_EQ(CaptureCommand(), kStatusDone);
  // The hook holds references to this test's locals, so it has to go before they do.
  station_.machine().RemoveIdleHook(hook);

  EXPECT_EQ(receptions.starts, 2);
  EXPECT_EQ(receptions.stops, 2);
  // The first picture ended three seconds in; the second ran to its stop tone.
  EXPECT_LT(lines_at_f4, 30);
  // ImageLines now belongs to the second picture alone, which was left to run to its end.
  EXPECT_GT(ImageLines, kPictureRows * 3 / 4);
  const std::vector<std::string> files = SavedFiles();
  // Two receptions but one file: the picture left with F4 isn't written, only the one saved with
  // S. The assertion stops the test here because files[0] is read next.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(IsDefaultName(files[0], ".GIF"));
  // LastImageName carries the directory, while SavedFiles gives bare names.
  EXPECT_EQ(LastImageName, station_dir() + files[0]);
  // A single suspension spans both receptions, so F4 starts again without going back to the text
  // screen in between.
  EXPECT_EQ(TextInterfaceSuspensions(), 1u);
  EXPECT_FALSE(TextInterfaceSuspended());
  EXPECT_EQ(station_.card().video_mode(), vga::kModeText80x25);
}

struct FormatCase {
  // 0 is FIG, 1 is GIF and 2 is TIF.
  std::uint16_t saving_format_index;
  const char* extension;
};

class CaptureSaveFormat : public CommandTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(CaptureSaveFormat, SSavesInTheFormatOfTheSettings) {
  TheSettings.SavingFormatIndex = GetParam().saving_format_index;
  ConnectTransmitter();
  // Two seconds after the stop tone the reception has ended by itself, so S reaches the pan menu
  // and no Enter is needed.
  station_.TypeKeyAt(At(StopToneOf(0) + 2), keys::kS);
  EXPECT_EQ(CaptureCommand(), kStatusDone);
  const std::vector<std::string> files = SavedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(IsDefaultName(files[0], GetParam().extension));
  // It reads back whole.
  const std::uint16_t lines = ImageLines;
  ASSERT_EQ(OpenScreenImage(), 0);
  using Loader = std::uint16_t (*)(std::string_view, std::uint8_t, RgbPalette&);
  // The loader has to match the format just written, so it's picked by the same index.
  const Loader load = GetParam().saving_format_index == 0   ? &LoadFigImage
                      : GetParam().saving_format_index == 1 ? &LoadGifImage
                                                            : &LoadTifImage;
  EXPECT_EQ(load(files[0], 1, CurrentPalette), 0);
  EXPECT_EQ(ImageLines, lines);
  CloseScreenImage();
}

INSTANTIATE_TEST_SUITE_P(Formats, CaptureSaveFormat,
                         ::testing::Values(FormatCase{0, ".FIG"}, FormatCase{1, ".GIF"},
                                           FormatCase{2, ".TIF"}));

TEST_F(CommandTest, EscInThePanMenuDiscardsThePicture) {
  ConnectTransmitter();
  station_.TypeKeyAt(At(StopToneOf(0) + 2), keys::kEsc);
  EXPECT_EQ(CaptureCommand(), kStatusDone);
  // Lines did arrive, so the empty directory below is the work of Esc and not of a reception that
  // got nothing.
  EXPECT_GT(ImageLines, 10);
  EXPECT_TRUE(SavedFiles().empty());
  EXPECT_TRUE(LastImageName.empty());
}

TEST_F(CommandTest, EscDuringTheStartWaitSavesNothing) {
  ConnectTransmitter();
  // The command starts in the middle of a picture: the wait hears no start
  // tone before the next transmission.
  station_.machine().IdleUntil(At(PictureOf(0) + 2));
  // The command starts two seconds into the picture and Esc comes three seconds later, still
  // inside the same picture and so still inside the wait.
  station_.TypeKeyAt(At(PictureOf(0) + 5), keys::kEsc);
  EXPECT_EQ(ScheduledCapture(), kStatusDone);
  EXPECT_EQ(ImageLines, 0);
  EXPECT_TRUE(SavedFiles().empty());
}

class ScheduledFormat : public CommandTest, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(ScheduledFormat, ScheduledCaptureWritesFigWhateverTheSettingsSay) {
  TheSettings.SavingFormatIndex = GetParam();
  ConnectTransmitter();
  // No key is queued here: the scheduled capture saves and returns unattended.
  EXPECT_EQ(ScheduledCapture(), kStatusDone);
  const std::vector<std::string> files = SavedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(IsDefaultName(files[0], ".FIG"));
  // The setting itself is left alone.
  EXPECT_EQ(TheReceiverParams.SaveFormat, GetParam() == 1 ? kFormatGif : kFormatTif);
  EXPECT_EQ(TheSettings.SavingFormatIndex, GetParam());
}

// Index 0 is left out because it already means FIG and couldn't show that the setting is
// overridden.
INSTANTIATE_TEST_SUITE_P(GifAndTif, ScheduledFormat, ::testing::Values(1, 2));

// No transmitter is connected, so each command has to give up at the interface check, before it
// changes the screen, the parameters or the directory.
TEST_F(CommandTest, AFailedInterfaceCheckTouchesNothing) {
  TheSettings.SavingFormatIndex = 2;
  // Gives SaveFormat a known value, TIF for index 2, for the loop to compare against.
  DeriveReceiverParams();
  station_.FillPage([](int x, int y) { return (x + y) % 16; });
  const int mode = station_.card().video_mode();
  // The pattern has (123 + 456) % 16 = 3 at this point, so clearing the page to 0 would be
  // noticed.
  const int pixel = station_.PagePixel(123, 456);
  using Command = std::uint16_t (*)();
  for (Command command :
       {&CaptureCommand, &FreeShowCommand, &ScheduledCapture, &CalibrateCommand}) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(command(), kStatusNoSignal);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // the terminal is not cleared
    // Matters most for ScheduledCapture, which saves as FIG: it must not leave another format
    // behind when it gives up early.
    EXPECT_EQ(TheReceiverParams.SaveFormat, kFormatTif);
    EXPECT_EQ(station_.card().video_mode(), mode);
    EXPECT_EQ(station_.PagePixel(123, 456), pixel);
    EXPECT_EQ(TextInterfaceSuspensions(), 0u);
  }
  EXPECT_TRUE(SavedFiles().empty());
}

TEST_F(CommandTest, ShowImageFileTakesTheExtensionInAnyCase) {
  // A picture to show: a capture saved as GIF, renamed in lower case.
  TheSettings.SavingFormatIndex = 1;
  ConnectTransmitter();
  station_.TypeKeyAt(At(StopToneOf(0) + 2), keys::kS);
  ASSERT_EQ(CaptureCommand(), kStatusDone);
  ASSERT_EQ(SavedFiles().size(), 1u);
  std::filesystem::rename(station_dir() + SavedFiles()[0], station_dir() + "chart.gif");
  const std::uint16_t lines = ImageLines;
  // Zeroed so that the count can only come back through the load.
  ImageLines = 0;

  // Queued before the call, because ShowImageFile keeps control until the picture is dismissed.
  station_.TypeKey(keys::kEnter);
  std::optional<int> shown_mode;
  const int hook = station_.machine().AddIdleHook([&] {
    // Only the mode at the first idle is kept. By the time the call returns the display may have
    // changed again, so it has to be sampled from inside.
    if (!shown_mode) shown_mode = station_.card().video_mode();
  });
  EXPECT_EQ(ShowImageFile("chart.gif"), kStatusDone);
  station_.machine().RemoveIdleHook(hook);
  EXPECT_EQ(ImageLines, lines);  // the picture was loaded
  ASSERT_TRUE(shown_mode);
  EXPECT_NE(*shown_mode, vga::kModeText80x25);
  // One suspension from CaptureCommand above and one from ShowImageFile.
  EXPECT_EQ(TextInterfaceSuspensions(), 2u);
}

TEST_F(CommandTest, ShowImageFileRefusesOtherExtensionsWithoutGraphics) {
  // This file really exists, so its refusal is about the extension and not about a missing file.
  std::ofstream(station_dir() + "chart.BMP") << "BM";
  // The names cover a wrong extension, none at all, a bare "gif" without a dot, and a "gif" that
  // isn't the last extension.
  for (const char* name : {"chart.BMP", "chart", "gif", "chart.gif.bak"}) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ShowImageFile(name), kStatusUnknownExtension) << name;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(TextInterfaceSuspensions(), 0u);
    EXPECT_EQ(station_.card().video_mode(), vga::kModeText80x25);
  }
}

}  // namespace
}  // namespace orvex
