// Show image from the shell: the picture-open dialog with its hints, the Last
// button once a picture was saved in this run, and the chosen file shown by
// its own extension whatever format button is on.
#include "app/shell/show_image_menu_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/image_open_dialog.h"
#include "files/files_state.h"
#include "files/image_load_save.h"
#include "platform/pc/scan_codes.h"
#include "platform/tv/file_input_line.h"
#include "platform/tv/screen_png.h"
#include "platform/tv/tv_state.h"
#include "screen/screen_state.h"
#include "shell_fixture.h"

namespace orvex::test {
namespace {

constexpr int kPictureRows = 40;

class ShowImageCommandTest : public ShellTest {
 protected:
  // A picture of stripes on the page, saved by `save` under `name` (or the
  // default name), as a capture's "S" would.
  void SavePicture(std::uint16_t (*save)(std::string_view, std::uint16_t, const RgbPalette&),
                   std::string_view name) {
    ASSERT_EQ(station.station().OpenGraphics(), 0);
    station.FillPage([](int x, int y) { return ((x / 40) + (y / 8)) % 16; });
    ImageLines = kPictureRows;
    ASSERT_EQ(save(name, 0, CurrentPalette), 0);
    station.station().CloseGraphics();
  }
  ImageOpenDialog* Dialog() { return dynamic_cast<ImageOpenDialog*>(tv::Tv().top_view); }
  bool HasLastButton() { return ScreenHas(" Last "); }
};

TEST_F(ShowImageCommandTest, TheLastButtonComesWithTheFirstSaveAndBringsItsFullNameBack) {
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbF3);
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Show a image ")) << ScreenText();
    EXPECT_FALSE(HasLastButton());
    EXPECT_EQ(Hint(), "Entry directory path and file mask");
  });
  term.Key(tv::kbEsc);
  RunAsCommand([&] { SavePicture(&SaveFigImage, ""); });
  term.Key(tv::kbF3);
  term.Then([&] { EXPECT_TRUE(HasLastButton()) << ScreenText(); });
  term.Key(tv::GetAltCode('g'));
  term.Then([&] { EXPECT_EQ(Hint(), "Select GIF format"); });
  term.Key(tv::GetAltCode('l'));
  term.Then([&] {
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->file_name->data, LastImageName);
    EXPECT_EQ(LastImageName, home.path() + "/05010908.FIG");
    EXPECT_EQ(Dialog()->wild_card, "*.FIG");
    EXPECT_EQ(Dialog()->format_buttons->value(), kFormatButtonsFig);
    // The hot key leaves the focus where it was: on the format, now Fig.
    EXPECT_EQ(Hint(), "Select FIG format");
    tv::test::WriteScreenPng(term, "show_image_last");
  });
  // Back along the controls: Last, Cancel, Open.
  term.Key(tv::kbShiftTab);
  term.Then([&] { EXPECT_EQ(Hint(), "Select the last received image"); });
  term.Key(tv::kbShiftTab);
  term.Key(tv::kbShiftTab);
  term.Then([&] { EXPECT_EQ(Hint(), "Open the specified image file"); });
  term.Key(tv::kbEsc);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(LastImageName, home.path() + "/05010908.FIG");
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ShowImageCommandTest, LastAfterAChangeOfDirectoryStillLeadsToTheSavedPicture) {
  RunAsCommand([&] { SavePicture(&SaveFigImage, ""); });
  // Change dir, as File / Change dir does: the current directory moves.
  std::filesystem::create_directory(home.path() + "/elsewhere");
  RunAsCommand([&] { std::filesystem::current_path(home.path() + "/elsewhere"); });
  ImageLines = 0;
  station.TypeKey(pc::keys::kEnter);  // the viewer, once it shows the picture, ends
  term.Key(tv::kbF3);
  term.Key(tv::GetAltCode('l'));
  term.Then([&] {
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->file_name->data, home.path() + "/05010908.FIG");
  });
  term.Key(tv::GetAltCode('o'));
  term.Then([&] {
    EXPECT_FALSE(ScreenHas("File not found.")) << ScreenText();
    EXPECT_FALSE(ScreenHas(" Error ")) << ScreenText();
    EXPECT_FALSE(ScreenHas(" Show a image ")) << ScreenText();
  });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_EQ(ImageLines, kPictureRows);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ShowImageCommandTest, ATifFileChosenWhileFigIsOnIsShownAsTif) {
  SavePicture(&SaveTifImage, "stripes");
  ImageLines = 0;
  // The viewer, once it shows the picture, ends with Enter.
  station.TypeKey(pc::keys::kEnter);
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbF3);
  term.Type("stripes.TIF");
  term.Then([&] { EXPECT_EQ(Dialog()->format_buttons->value(), kFormatButtonsFig); });
  term.Key(tv::kbEnter);
  term.Then([&] {
    EXPECT_FALSE(ScreenHas(" Error ")) << ScreenText();
    EXPECT_FALSE(ScreenHas(" Show a image "));
  });
  term.Key(tv::kbAltX);
  RunApp();
  // Loaded by the TIF reader: the FIG reader would have refused the file
  // with a code the shell tells as a file problem.
  EXPECT_EQ(ImageLines, kPictureRows);
  EXPECT_FALSE(term.ran_out());
}

TEST_F(ShowImageCommandTest, AFileOfAnotherKindSaysItsExtensionIsNotAPictures) {
  std::ofstream(home / "chart.BMP") << "BM";
  term.Key(tv::kbF3);
  term.Type("chart.BMP");
  term.Key(tv::kbEnter);
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Error ")) << ScreenText();
    EXPECT_NE(DialogText().find("File extension not FIG, GIF or TIF."), std::string::npos)
        << ScreenText();
    EXPECT_EQ(DialogText().find("Image too small to save."), std::string::npos);
  });
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

}  // namespace
}  // namespace orvex::test
