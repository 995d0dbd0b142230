// The picture-open dialog on a temporary directory: the Last button only
// once a picture was saved, and what it does; the format buttons narrow the
// list and leave the name line alone; a missing name keeps the dialog open
// with "File not found."; the format choice does not decide the file.
#include "app/dialogs/image_open_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/tv/button.h"
#include "platform/tv/file_input_line.h"
#include "platform/tv/file_list.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/keys.h"
#include "platform/tv/screen_png.h"
#include "platform/tv/tv_fixture.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using tv::test::ScreenText;
using tv::test::TestApp;

// The test's directory of pictures, the current directory meanwhile.
class ImageOpenDialogTest : public testing::Test {
 protected:
  // The extensions mix upper and lower case to show that masks ignore case, and notes.txt matches
  // no format, so it must not turn up in any list.
  ImageOpenDialogTest() {
    for (const char* name : {"chart.FIG", "older.fig", "a.gif", "B.GIF", "c.TIF", "notes.txt"})
      std::ofstream(dir_ / name) << "x";
    std::filesystem::create_directory(dir_ / "sub");
  }

  // With the closing slash, as the dialog itself keeps its directory.
  std::string Dir() const { return dir_.path() + "/"; }
  // Names in the list's own order, directories marked with a slash so that "sub/" cannot be
  // mistaken for a file.
  static std::vector<std::string> Listed(const tv::FileList& list) {
    std::vector<std::string> names;
    for (const dos::FoundFile& e : list.entries())
      names.push_back(e.directory ? e.name + "/" : e.name);
    return names;
  }
  // Counts the buttons instead of stopping at the first, so an expected 1 also rules out a
  // duplicate. The tildes in the title mark the hot key and are part of the stored text.
  static int LastButtons(const ImageOpenDialog& d) {
    int count = 0;
    for (const auto& view : d.children()) {
      const auto* button = dynamic_cast<const tv::Button*>(view.get());
      if (button != nullptr && button->title() == "~L~ast") ++count;
    }
    return count;
  }

  test_env::TempDir dir_;
  // Declared after dir_ and so destroyed before it: the process leaves the directory before the
  // TempDir goes away. In the same way, use must follow term.
  test_env::ScopedCurrentDir in_dir_{dir_.path()};
  tv::HeadlessTerminal term;
  tv::ScopedTerminal use{term};
};

TEST_F(ImageOpenDialogTest, OpensOnTheFigFilesOfTheCurrentDirectoryAtTheNameLine) {
  TestApp app;
  // The dialog is never executed here; the constructor alone has to read the directory and place
  // the focus.
  ImageOpenDialog d("", "Show a image", "~N~ame", 100);
  EXPECT_EQ(d.directory, Dir());
  EXPECT_EQ(d.wild_card, "*.FIG");
  EXPECT_EQ(d.file_name->data, "*.FIG");
  EXPECT_EQ(Listed(*d.file_list),
            (std::vector<std::string>{"../", "sub/", "chart.FIG", "older.fig"}));
  EXPECT_EQ(d.Current(), d.file_name);
  EXPECT_EQ(d.format_buttons->value(), kFormatButtonsFig);
}

TEST_F(ImageOpenDialogTest, HasALastButtonOnlyWhenAPictureWasSaved) {
  TestApp app;
  EXPECT_EQ(LastButtons(ImageOpenDialog("", "Show a image", "~N~ame", 100)), 0);
  // No such file exists in the directory: the button depends on the name being given, not on the
  // file being there.
  EXPECT_EQ(LastButtons(ImageOpenDialog(Dir() + "05010908.FIG", "Show a image", "~N~ame", 100)), 1);
}

TEST_F(ImageOpenDialogTest, LastPutsTheFullNameInTheLineAndTheListBackOnFig) {
  TestApp app;
  const std::string saved = Dir() + "sub/05010908.FIG";
  auto d = std::make_unique<ImageOpenDialog>(saved, "Show a image", "~N~ame", 100);
  // The checks run inside ExecView, which is handed d, so they reach the dialog through this plain
  // pointer.
  ImageOpenDialog* raw = d.get();
  // Leaves Fig first; otherwise the return to "*.FIG" after Last would prove nothing.
  term.Key(tv::GetAltCode('g'));
  term.Then([&] { EXPECT_EQ(raw->wild_card, "*.GIF"); });
  term.Key(tv::GetAltCode('l'));
  term.Then([&] {
    EXPECT_EQ(raw->file_name->data, saved);
    EXPECT_EQ(raw->wild_card, "*.FIG");
    EXPECT_EQ(raw->format_buttons->value(), kFormatButtonsFig);
    // The saved picture is in sub, yet the list still shows the starting directory: Last changes
    // the name line and the format, not the directory.
    EXPECT_EQ(Listed(*raw->file_list),
              (std::vector<std::string>{"../", "sub/", "chart.FIG", "older.fig"}));
    EXPECT_NE(term.Find("(\x07) Fig").x, -1) << ScreenText(term);
    tv::test::WriteScreenPng(term, "image_open_dialog_last");
  });
  // Last only fills in the line, so the dialog is still open and needs a key to end it.
  term.Key(tv::kbEsc);
  EXPECT_EQ(app.desktop->ExecView(d), tv::cmCancel);
}

TEST_F(ImageOpenDialogTest, EachFormatListsItsFilesInBothCasesAndKeepsWhatWasTyped) {
  TestApp app;
  auto d = std::make_unique<ImageOpenDialog>("", "Show a image", "~N~ame", 100);
  ImageOpenDialog* raw = d.get();
  term.Type("chart");
  // Fig comes last because the dialog opens on it; after TIF, choosing it is a real change. The
  // queued checks refer to these elements, so the array must live until ExecView returns.
  const struct {
    char hot_key;
    std::string mask;
    std::vector<std::string> listed;
  } cases[] = {
      {'g', "*.GIF", {"../", "sub/", "a.gif", "B.GIF"}},
      {'t', "*.TIF", {"../", "sub/", "c.TIF"}},
      {'i', "*.FIG", {"../", "sub/", "chart.FIG", "older.fig"}},
  };
  for (const auto& c : cases) {
    term.Key(tv::GetAltCode(c.hot_key));
    term.Then([&] {
      EXPECT_EQ(raw->wild_card, c.mask);
      EXPECT_EQ(Listed(*raw->file_list), c.listed) << c.mask;
      EXPECT_EQ(raw->file_name->data, "chart") << c.mask;
    });
  }
  // The loop ended on Fig, so GIF is chosen again for the picture.
  term.Key(tv::GetAltCode('g'));
  term.Then([&] { tv::test::WriteScreenPng(term, "image_open_dialog_gif"); });
  term.Key(tv::kbEsc);
  app.desktop->ExecView(d);
}

TEST_F(ImageOpenDialogTest, AMissingNameSaysFileNotFoundAndKeepsTheDialogOpen) {
  TestApp app;
  auto d = std::make_unique<ImageOpenDialog>("", "Show a image", "~N~ame", 100);
  ImageOpenDialog* raw = d.get();
  term.Type("nothere.FIG");
  term.Key(tv::kbEnter);
  term.Then([&] {
    EXPECT_NE(term.Find("File not found.").x, -1) << ScreenText(term);
    tv::test::WriteScreenPng(term, "image_open_dialog_not_found");
  });
  term.Key(tv::kbEnter);  // the message's OK
  term.Then([&] {
    EXPECT_EQ(term.Find("File not found.").x, -1);
    EXPECT_NE(term.Find("Show a image").x, -1) << ScreenText(term);
    EXPECT_EQ(raw->file_name->data, "nothere.FIG");
  });
  // A name typed without its extension takes the list's.
  term.Key(tv::kbCtrlY);
  term.Type("chart");
  term.Key(tv::kbEnter);
  // A single ExecView covers both attempts, because the refused name did not end it. "chart"
  // becomes "chart.FIG" from the mask "*.FIG".
  EXPECT_EQ(app.desktop->ExecView(d), tv::cmFileOpen);
  EXPECT_EQ(d->GetFileName(), Dir() + "chart.FIG");
}

// The list stays on Fig while a TIF is typed: an extension given by the operator is kept, and the
// format buttons are not moved to match.
TEST_F(ImageOpenDialogTest, AFileOfAnotherFormatIsChosenAsItIs) {
  TestApp app;
  auto d = std::make_unique<ImageOpenDialog>("", "Show a image", "~N~ame", 100);
  term.Type("c.TIF");
  term.Key(tv::kbEnter);
  EXPECT_EQ(app.desktop->ExecView(d), tv::cmFileOpen);
  EXPECT_EQ(d->format_buttons->value(), kFormatButtonsFig);
  EXPECT_EQ(d->GetFileName(), Dir() + "c.TIF");
}

TEST_F(ImageOpenDialogTest, TheControlsReportTheirHelpContexts) {
  TestApp app;
  // A saved name is passed so that the Last button exists; without it the Tab order would lack the
  // stop that reports 1254.
  auto d = std::make_unique<ImageOpenDialog>(Dir() + "chart.FIG", "Show a image", "~N~ame", 100);
  ImageOpenDialog* raw = d.get();
  const auto context = [&] { return raw->GetHelpCtx(); };
  term.Then([&] { EXPECT_EQ(context(), 1250); });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(context(), 1251); });
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(context(), 1252); });  // Open
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(context(), 1253); });  // Cancel
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(context(), 1254); });  // Last
  term.Key(tv::kbTab);
  term.Then([&] { EXPECT_EQ(context(), 1255); });  // on Fig
  // Within the format group the context follows the item, not the group, so an arrow key is enough
  // to change it.
  term.Key(tv::kbDown);
  term.Then([&] { EXPECT_EQ(context(), 1256); });  // on GIF
  term.Key(tv::kbEsc);
  app.desktop->ExecView(d);
}

}  // namespace
}  // namespace orvex
