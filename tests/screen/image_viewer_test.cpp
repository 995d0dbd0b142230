/*
 * Runs ImageViewer on a headless station with FIG pictures written to a temporary directory. Keys
 * are queued before the viewer is called, because it returns to the test when an Enter ends it or
 * when the load fails. LookAt callbacks, set for a machine time, examine the page or the displayed
 * frame while the viewer is still running. The fixture opens the screen, writes the usual picture
 * and offers helpers for pixels, origin and split line. Some tests put a recorder in the place of
 * a saver or the hard copy, to compare the calls with the keys that caused them.
 */
#include "screen/image_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "card_port_spy.h"
#include "hard_copy_recorder.h"
#include "platform/graph/graph.h"
#include "platform/pc/bios_data_area.h"
#include "platform/pc/ports.h"
#include "platform/pc/scan_codes.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/image_file_hooks.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/picture_flips.h"
#include "screen/screen_state.h"
#include "screen_checks.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using test::HardCopyCall;
using test::HardCopyRecorder;
using test::HeadlessStation;
using test::kPageHeight;
using test::kPageWidth;
using test::LookAt;
using test::MenuRows;
using test::MenuRowsOf;
using test::ReadMenuRows;
using test::ShowsWindow;
namespace keys = pc::keys;

// Looks and timed keys use machine time in nanoseconds. A key at 10 * kSecond + 1 comes just after
// a look at 10 * kSecond, so the look sees the screen before that key acts.
constexpr pc::MachineTime kSecond = pc::kNanosPerSecond;
// The bytes 0x12 and 0x1D are the up-down and left-right arrows of the PC character set.
constexpr std::string_view kVgaMenu =
    "View Menu : ~CR~ End, ~S~ave, ~P~alette, ~Z~oom, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, "
    "~H~ard Copy.";
// The EGA's menu leaves out Palette and Zoom, the two keys that do nothing there.
constexpr std::string_view kEgaMenu =
    "View Menu : ~CR~ End, ~S~ave, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, ~H~ard Copy.";
// Serves both as the format to load and as the value of SaveFormat; the save tests below use 0 for
// GIF and 2 for TIF.
constexpr std::uint8_t kFig = 1;

// A FIG file: the 812-byte header (width, line count, palette) and one
// record of 321 bytes per line.
void WriteFig(const std::string& path, int lines, const RgbPalette& palette,
              const std::function<int(int x, int line)>& colour) {
  std::vector<std::uint8_t> bytes(812, 0);
  // Width and line count are stored low byte first: 640 becomes 0x80, 0x02 and 600 becomes 0x58,
  // 0x02.
  bytes[40] = kPageWidth & 0xFF;
  bytes[41] = kPageWidth >> 8;
  bytes[42] = static_cast<std::uint8_t>(lines & 0xFF);
  bytes[43] = static_cast<std::uint8_t>(lines >> 8);
  // Entry i takes three bytes from offset 44 + 3 * i, so entry 15 ends at offset 91.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    bytes[44 + 3 * i] = palette[i].red;
    bytes[45 + 3 * i] = palette[i].green;
    bytes[46 + 3 * i] = palette[i].blue;
  }
  // Two pixels share a byte, the left one in the high four bits. The 640 pixels of a line make 320
  // bytes, and the closing zero brings the record to 321.
  for (int line = 0; line < lines; ++line) {
    for (int x = 0; x < kPageWidth; x += 2)
      bytes.push_back(static_cast<std::uint8_t>(colour(x, line) * 16 + colour(x + 1, line)));
    bytes.push_back(0);
  }
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the viewer opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The picture of the viewer tests: the pattern, on rows from ImageTop.
int PictureColour(int x, int line) {
  return test::Pattern(x, line + 10);
}

// A palette whose entries all differ and stay within the DAC's range of 0 to 63: entry 0 is {0,
// 63, 0} and entry 15 is {60, 3, 45}. It also differs from FixedBlackWhitePalette, which matters
// to the hard copy tests.
RgbPalette ColourRamp() {
  RgbPalette p{};
  for (std::size_t i = 0; i < p.size(); ++i)
    p[i] = {static_cast<std::uint8_t>(4 * i), static_cast<std::uint8_t>(63 - 4 * i),
            static_cast<std::uint8_t>(i * 3)};
  return p;
}

// A saver that writes down what it was handed and what the screen looked
// like then.
struct SaveCall {
  std::string name;
  // Columns the picture was shifted sideways, 8 for one Left.
  std::uint16_t offset = 0;
  // Equals SplitLine while the menu line is on show.
  std::uint16_t line_compare = 0;
  bool shifted = false;
};
// RecordingSave gets no context argument, so it reaches its list and the card through these two
// pointers. RecordSaves must set them before a save can run.
std::vector<SaveCall>* save_calls = nullptr;
vga::VgaCard* save_card = nullptr;

// Reads the line compare and the shift flag during the call, because the viewer may change both
// later. The 0 reports success although no file is written.
std::uint16_t RecordingSave(std::string_view name, std::uint16_t offset, const RgbPalette&) {
  save_calls->push_back(
      {std::string(name), offset, save_card->crtc().LineCompare(), SidewaysShifted});
  return 0;
}

class ImageViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    // The scratch copy ORVEX.$$$ is made in this directory during a hard copy, so it stays inside
    // the test's own files.
    TheReceiverParams.BufferDir = station_.TempDir();
    file_ = station_.TempDir() + "CHART.FIG";
    WriteFig(file_, 600, ColourRamp(), PictureColour);
  }
  // Runs before the members are destroyed, so the screen is closed while its station still exists.
  void TearDown() override { CloseScreenImage(); }

  // The page's picture rows, as they are now.
  std::vector<int> Picture(int lines) const {
    std::vector<int> rows;
    for (int y = ImageTop; y < ImageTop + lines; ++y)
      for (int x = 0; x < kPageWidth; ++x)
        rows.push_back(station_.PagePixel(x, y));
    return rows;
  }
  // Builds the colours in the order Picture reads them, row by row from the left, so the two
  // vectors compare whole. Comparing with == inside EXPECT_TRUE keeps a mismatch at 600 lines from
  // printing 384,000 numbers.
  std::vector<int> Expected(int lines, const std::function<int(int x, int line)>& colour) const {
    std::vector<int> rows;
    for (int line = 0; line < lines; ++line)
      for (int x = 0; x < kPageWidth; ++x)
        rows.push_back(colour(x, line));
    return rows;
  }
  void Press(pc::PcKey key, int times = 1) {
    for (int i = 0; i < times; ++i)
      station_.TypeKey(key);
  }
  // Comes back when the viewer has ended, so the checks after it see the final state. Without an
  // Enter queued beforehand, a picture that loads would leave the viewer waiting for keys.
  std::uint16_t View() { return ImageViewer(file_, kFig); }
  // The saver of the SaveFormat writes down its calls into `calls`.
  void RecordSaves(std::vector<SaveCall>& calls) {
    // `calls` is kept by address and must outlive the viewer's run.
    save_calls = &calls;
    save_card = &station_.card();
    // Starts from the installed procedures, so loading and the other savers go on working.
    ImageFileProcs procs = InstalledImageFiles;
    // SaveFormat is read here: a test that wants another format must set it before calling
    // RecordSaves.
    procs.save[TheReceiverParams.SaveFormat] = &RecordingSave;
    InstallImageFiles(procs);
  }
  // A page row is 80 bytes of eight pixels, so address 800 is row 10. The division drops the byte
  // column that a sideways shift adds: 801 is still row 10.
  std::uint16_t OriginRow() const { return station_.card().crtc().StartAddress() / 80; }
  bool SplitOn() const { return station_.card().crtc().LineCompare() == SplitLine; }

  HeadlessStation station_;
  std::string file_;
};

TEST_F(ImageViewerTest, StartsWithThePictureAtTheTopAndTheViewMenuAtTheBottom) {
  const MenuRows menu = MenuRowsOf(station_, kVgaMenu);
  bool shown = false;
  // The viewer has drawn its screen by then and is waiting for the Enter that comes a nanosecond
  // later.
  LookAt look(station_.machine(), 10 * kSecond, [&] {
    const display::Frame frame = station_.Frame();
    shown = ShowsWindow(station_, frame, 0, ImageTop, true) && ReadMenuRows(station_) == menu;
    test::WriteTestPng(frame, "viewer_start_pattern");
  });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kEnter);
  TheReceiverParams.DownToUp = true;
  // Gives the flags a known value to compare with after the viewer has ended.
  pc::PokeByte(pc::bda::kSegment, pc::bda::kKeyboardFlags, 0);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(ImageLines, 600);
  EXPECT_EQ(CurrentPalette, ColourRamp());
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
  // DownToUp and the keyboard flags are put back.
  EXPECT_TRUE(TheReceiverParams.DownToUp);
  EXPECT_EQ(pc::PeekByte(pc::bda::kSegment, pc::bda::kKeyboardFlags), 0);
}

struct ScrollCase {
  const char* name;
  std::vector<pc::PcKey> keys;
  // The page row expected at the top of the window after the keys.
  int origin_row;
};

class ImageViewerScroll : public ImageViewerTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ImageViewerScroll, TheWindowStopsAtTheEndsOfThePage) {
  const ScrollCase& c = GetParam();
  for (const pc::PcKey& key : c.keys)
    Press(key);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_EQ(OriginRow(), c.origin_row);
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 0, c.origin_row, true));
}

// The origin runs from 10 (ImageTop) to 320 (MaxOriginY), and an Up or Down moves it 32 rows. Two
// Downs give 10 + 64 = 74, End and Up give 320 - 32 = 288, and the digits 1, 8, 8 give 320 - 64 =
// 256. A step beyond either end leaves the origin there.
INSTANTIATE_TEST_SUITE_P(
    Keys, ImageViewerScroll,
    testing::Values(ScrollCase{"EndThenDownStaysAtMaxOriginY", {keys::kEnd, keys::kDown}, 320},
                    ScrollCase{
                        "HomeThenUpStaysAtImageTop", {keys::kEnd, keys::kHome, keys::kUp}, 10},
                    ScrollCase{"DownScrolls32Rows", {keys::kDown, keys::kDown}, 74},
                    ScrollCase{"UpScrolls32Rows", {keys::kEnd, keys::kUp}, 288},
                    // With NumLock the keypad gives digits: 1 End, 7 Home, 2 Down, 8 Up.
                    ScrollCase{"KeypadDigits", {keys::kPad1, keys::kPad8, keys::kPad8}, 256},
                    ScrollCase{"KeypadHomeAndDown", {keys::kPad1, keys::kPad7, keys::kPad2}, 42}),
    [](const testing::TestParamInfo<ScrollCase>& param_info) { return param_info.param.name; });

TEST_F(ImageViewerTest, ScrollingAndShiftingOnlyMoveTheWindowAndCopyNoPixel) {
  // Stands in front of the card until the test ends; its accesses pass on to the card, so the
  // viewer works as usual.
  test::CardPortSpy spy(station_.card());
  std::vector<int> page_before, page_after;
  std::vector<test::PortAccess> accesses;
  LookAt before(station_.machine(), 10 * kSecond, [&] {
    page_before = Picture(790);
    // Drops the accesses made while loading the picture and drawing the menu, which do write
    // pixels.
    spy.accesses().clear();
  });
  // The keys pressed below queue behind this timed one, so the whole sequence runs between the two
  // looks.
  station_.TypeKeyAt(10 * kSecond + 1, keys::kEnd);
  for (const pc::PcKey key :
       {keys::kUp, keys::kDown, keys::kHome, keys::kDown, keys::kLeft, keys::kLeft, keys::kRight})
    Press(key);
  LookAt after(station_.machine(), 20 * kSecond, [&] {
    page_after = Picture(790);
    // Copied before Enter is typed, so the port accesses of leaving the viewer are not judged.
    accesses = spy.accesses();
  });
  station_.TypeKeyAt(20 * kSecond + 1, keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(page_before == page_after);
  // Only the CRT controller (start address, preset row scan, the split's
  // line compare), the attribute controller's panning and the status reads
  // of the retrace waits.
  int start_writes = 0;
  for (const test::PortAccess& a : accesses) {
    if (!a.write) {
      EXPECT_TRUE(a.port == vga::kInputStatus1 || a.port == vga::kCrtcData);
      continue;
    }
    EXPECT_TRUE(a.port == vga::kCrtcIndex || a.port == vga::kCrtcData ||
                a.port == vga::kAttributePort)
        << "write to port " << std::hex << a.port;
    // Index 0x0C selects the high byte of the start address. It is selected once for an origin
    // change, so counting it counts the changes.
    if (a.port == vga::kCrtcIndex && a.value == 0x0C) ++start_writes;
  }
  // One origin change per step: End, Up, Down, Home, Down, three shifts.
  EXPECT_EQ(start_writes, 1 + 32 + 32 + 1 + 32 + 3 * 8);
}

// Eighty steps of 8 pixels make 640, a full page row, and the 81st press moves nothing further. In
// bytes that is 80 more than the unshifted start, so the address becomes (10 + 1) * 80 = 880 with
// no panning left over.
TEST_F(ImageViewerTest, LeftEightyTimesReaches640AndShowsThePageFromTheNextRow) {
  Press(keys::kLeft, 81);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_EQ(station_.card().crtc().StartAddress(), (ImageTop + 1) * 80);
  EXPECT_EQ(station_.card().attribute().Register(vga::ac::kHorizontalPanning), 0);
  EXPECT_FALSE(SplitOn());
  EXPECT_TRUE(SidewaysShifted);  // program-wide: it outlives the viewer
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 640, ImageTop, false));
}

// A Right that has nowhere to go must not count as a shift, or it would switch the menu line off
// as a Left does.
TEST_F(ImageViewerTest, RightAtTheLeftEdgeDoesNothing) {
  Press(keys::kRight);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_FALSE(SidewaysShifted);
  EXPECT_TRUE(SplitOn());
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 0, ImageTop, true));
}

TEST_F(ImageViewerTest, LeftShiftsThePictureEightColumnsWithTheMenuOffAndRightBringsItBack) {
  bool shifted_shown = false;
  station_.TypeKey(keys::kLeft);
  LookAt look(station_.machine(), 10 * kSecond, [&] {
    // The last argument of ShowsWindow tells whether the menu line is expected below the picture.
    shifted_shown = ShowsWindow(station_, station_.Frame(), 8, ImageTop, false) && !SplitOn();
  });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kRight);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(shifted_shown);
  // Right only shifts: the menu line stays off until another key.
  EXPECT_FALSE(SplitOn());
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 0, ImageTop, false));
}

// Left moves the picture by 8 and switches the split off. S must first switch it on again and
// clear the shift flag, which the recording saver can tell because it notes both as it is called,
// while the offset of 8 stays.
TEST_F(ImageViewerTest, LeftThenSaveHandsTheSaverOffset8WithTheMenuLineBackFirst) {
  std::vector<SaveCall> calls;
  RecordSaves(calls);
  const MenuRows menu = MenuRowsOf(station_, kVgaMenu);
  station_.TypeKey(keys::kLeft);
  station_.TypeText("S");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].offset, 8);
  EXPECT_EQ(calls[0].line_compare, SplitLine);
  EXPECT_FALSE(calls[0].shifted);
  // The saver is given the path without its extension.
  EXPECT_EQ(calls[0].name, station_.TempDir() + "CHART");
  EXPECT_TRUE(ReadMenuRows(station_) == menu);
  // The window stays where the shift put it; the menu is back below it.
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 8, ImageTop, true));
}

TEST_F(ImageViewerTest, SaveWritesTheShiftedRowsInTheSaveFormatBesideTheFile) {
  // The format the picture was loaded in, so the saved name equals the loaded one and the file is
  // replaced.
  TheReceiverParams.SaveFormat = kFig;
  Press(keys::kLeft, 2);
  station_.TypeText("s");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  // The file is written again over itself, every row taken from column 16
  // on and continued by the next row's first 16 pixels.
  const std::string saved = station_.TempDir() + "CHART.FIG";
  ASSERT_EQ(std::filesystem::file_size(saved), 812u + 321u * 600u);
  RgbPalette palette{};
  // Empties the page, so the rows compared below can come from the saved file alone.
  graph::ClearDevice();
  ASSERT_EQ(LoadImageFile(kFig, saved, 1, palette), 0);
  EXPECT_EQ(palette, ColourRamp());
  // The last line is left out because its final 16 pixels come from the row below the picture. For
  // the others, x = 623 is column 639 of the same line and x = 624 is column 0 of the next.
  const std::vector<int> rows = Picture(599);
  EXPECT_TRUE(rows == Expected(599, [](int x, int line) {
                return x < 624 ? PictureColour(x + 16, line) : PictureColour(x - 624, line + 1);
              }));
}

struct SaveNoteCase {
  const char* name;
  std::uint8_t save_format;
  const char* written;  // the file "S" writes beside CHART.FIG
  const char* note;     // the key-menu line after it, the directory left out
};

// GoogleTest calls this to show the parameter in its messages, where it would otherwise print the
// raw bytes of the struct.
void PrintTo(const SaveNoteCase& c, std::ostream* out) {
  *out << c.name;
}

class ViewerSaveNote : public ImageViewerTest, public testing::WithParamInterface<SaveNoteCase> {};

// The look at 10 seconds falls between S and Home and must find the note; the look at 20 falls
// between Home and Enter and must find the menu again.
TEST_P(ViewerSaveNote, SaysWhichFileItWroteUntilTheNextKey) {
  const SaveNoteCase& c = GetParam();
  TheReceiverParams.SaveFormat = c.save_format;
  const std::string dir = station_.TempDir();
  const MenuRows note = MenuRowsOf(station_, std::string("~Saved~ ") + dir + c.written + c.note);
  const MenuRows menu = MenuRowsOf(station_, kVgaMenu);
  bool note_shown = false;
  bool menu_back = false;
  LookAt after_save(station_.machine(), 10 * kSecond,
                    [&] { note_shown = ReadMenuRows(station_) == note; });
  LookAt after_key(station_.machine(), 20 * kSecond,
                   [&] { menu_back = ReadMenuRows(station_) == menu; });
  station_.TypeText("S");
  station_.TypeKeyAt(15 * kSecond, keys::kHome);
  station_.TypeKeyAt(25 * kSecond, keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(note_shown);
  EXPECT_TRUE(menu_back);
  EXPECT_TRUE(std::filesystem::exists(dir + c.written));
  EXPECT_TRUE(std::filesystem::exists(dir + "CHART.FIG"));
}

// The FIG case has the name of the loaded file, so its note adds that a file was replaced; the
// other two write beside it and add nothing.
INSTANTIATE_TEST_SUITE_P(Formats, ViewerSaveNote,
                         testing::Values(SaveNoteCase{"fig_over_the_file", kFig, "CHART.FIG",
                                                      ", over the file of that name"},
                                         SaveNoteCase{"gif_beside_it", 0, "CHART.GIF", ""},
                                         SaveNoteCase{"tif_beside_it", 2, "CHART.TIF", ""}),
                         [](const testing::TestParamInfo<SaveNoteCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(ImageViewerTest, ASaveThatFailsSaysWhyAndLeavesThePictureOnShow) {
  TheReceiverParams.SaveFormat = 0;
  // A directory where the GIF is to go: the save cannot make the file.
  const std::string dir = station_.TempDir();
  std::filesystem::create_directory(dir + "CHART.GIF");
  // The 5 is the DOS error code for access denied, and the note gives the full path with the
  // extension the saver added.
  const MenuRows note = MenuRowsOf(station_, "~Not saved~ access denied (5): " + dir + "CHART.GIF");
  bool note_shown = false;
  LookAt after_save(station_.machine(), 10 * kSecond,
                    [&] { note_shown = ReadMenuRows(station_) == note; });
  station_.TypeText("S");
  station_.TypeKeyAt(15 * kSecond, keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(note_shown);
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
}

// One file lacks even a header; the other has a full header that promises 100 lines, but no line
// records. Both must end the viewer before it reads a key.
TEST_F(ImageViewerTest, AFileThatCannotBeReadEndsTheViewerWithTheLoadsResult) {
  struct Damaged {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint16_t result;
  };
  std::vector<std::uint8_t> cut(812, 0);
  cut[40] = kPageWidth & 0xFF;
  cut[41] = kPageWidth >> 8;
  cut[42] = 100;  // 100 lines said, none there
  const std::vector<Damaged> files = {
      {"EMPTY.FIG", {}, 100},
      {"CUT.FIG", cut, 100},
  };
  // With this format a save would go to the damaged file itself, so the unchanged size below shows
  // that none took place.
  TheReceiverParams.SaveFormat = kFig;
  for (const Damaged& d : files) {
    const std::string path = station_.TempDir() + d.name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(d.bytes.data()),
               static_cast<std::streamsize>(d.bytes.size()));
    ImageLines = 600;  // the picture before
    // Keys that would save it, had the viewer run on.
    station_.TypeText("S");
    EXPECT_EQ(ImageViewer(path, kFig), d.result) << d.name;
    EXPECT_EQ(ViewerLoadResult, d.result) << d.name;
    EXPECT_EQ(std::filesystem::file_size(path), d.bytes.size()) << d.name;
    // Taking the S out also leaves the keyboard empty for the next file.
    EXPECT_EQ(ReadKeyCode(), 'S') << d.name;  // never read by the viewer
  }
  EXPECT_FALSE(std::filesystem::exists(station_.TempDir() + std::string(kScratchFileName)));
}

TEST_F(ImageViewerTest, LeftThenUpBringsTheMenuLineBackAndScrolls) {
  const MenuRows menu = MenuRowsOf(station_, kVgaMenu);
  // Goes to the bottom first, because Up at the top of the page would have no row to scroll to.
  Press(keys::kEnd);
  Press(keys::kLeft);
  Press(keys::kUp);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_FALSE(SidewaysShifted);
  EXPECT_TRUE(SplitOn());
  EXPECT_TRUE(ReadMenuRows(station_) == menu);
  // Up changes the row from 320 to 288 but keeps the sideways shift, so the window still begins at
  // column 8.
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 8, MaxOriginY - 32, true));
}

// Even a key without a function restores the split after a shift; the picture stays 8 columns
// over.
TEST_F(ImageViewerTest, AnUnknownKeyAfterAShiftBringsTheMenuBackAndMovesNothing) {
  Press(keys::kLeft);
  station_.TypeText("q");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(SplitOn());
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 8, ImageTop, true));
}

TEST_F(ImageViewerTest, LTwiceRestoresThePicture) {
  std::vector<int> mirrored;
  station_.TypeText("L");
  // Looks between the two presses, so the mirrored state is checked as well: two presses that did
  // nothing would also leave the original picture.
  LookAt look(station_.machine(), 100 * kSecond, [&] { mirrored = Picture(600); });
  // The scan code of the L key.
  station_.TypeKeyAt(100 * kSecond + 1, pc::PcKey{0x26});  // "l"
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(mirrored ==
              Expected(600, [](int x, int line) { return PictureColour(639 - x, line); }));
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
}

TEST_F(ImageViewerTest, UExchangesTheRowsTopToBottom) {
  WriteFig(file_, 11, ColourRamp(), PictureColour);
  station_.TypeText("u");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  // Five pairs exchanged, the middle row left.
  EXPECT_TRUE(Picture(11) ==
              Expected(11, [](int x, int line) { return PictureColour(x, 10 - line); }));
  EXPECT_EQ(station_.PagePixel(5, 21), 0);  // below the picture
}

TEST_F(ImageViewerTest, UOnAPictureOfTenLinesDoesNothing) {
  WriteFig(file_, 10, ColourRamp(), PictureColour);
  station_.TypeText("U");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(Picture(10) == Expected(10, PictureColour));
}

TEST_F(ImageViewerTest, FlipUpDownOfTenLinesDrawsNoMenu) {
  WriteFig(file_, 10, ColourRamp(), PictureColour);
  Press(keys::kEnter);
  // Loads the ten-line picture, so that FlipUpDown can be called directly afterwards.
  View();
  // A text the viewer would not draw itself, so a redrawn menu would show.
  DrawKeyMenu(0, 0, "unchanged");
  const MenuRows before = ReadMenuRows(station_);
  FlipUpDown();
  EXPECT_TRUE(ReadMenuRows(station_) == before);
}

TEST_F(ImageViewerTest, AFileTallerThanThePageIsFlippedAndPrintedWithinThePage) {
  WriteFig(file_, 900, ColourRamp(), PictureColour);
  TheReceiverParams.PrintNormal = false;
  HardCopyRecorder recorder;
  station_.TypeText("ULH");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_EQ(ImageLines, 900);
  EXPECT_TRUE(Picture(790) ==
              Expected(790, [](int x, int line) { return PictureColour(639 - x, 789 - line); }));
  EXPECT_EQ(recorder.calls(), (std::vector<HardCopyCall>{{10, 790, true, false}}));
}

// A hard copy shrinks the picture in place; the stand-in blanks it.
void BlankThePicture(HeadlessStation& station) {
  for (int y = 10; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      station.SetPagePixel(x, y, 0);
}

// The file's palette is not the fixed black and white one, so the copy is dithered.
TEST_F(ImageViewerTest, HardCopyOfAColourPictureIsDitheredAndThePageComesBack) {
  HardCopyRecorder recorder;
  bool copy_while_printing = false;
  recorder.OnCall([&] {
    // The copy has to exist before the printing starts, since the print spoils the page it is
    // taken from.
    copy_while_printing = std::filesystem::exists(station_.TempDir() + "ORVEX.$$$");
    BlankThePicture(station_);
  });
  TheReceiverParams.PrintNormal = true;
  const MenuRows menu = MenuRowsOf(station_, kVgaMenu);
  station_.TypeText("h");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_EQ(recorder.calls(), (std::vector<HardCopyCall>{{10, 600, true, true}}));
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
  EXPECT_TRUE(ReadMenuRows(station_) == menu);
  EXPECT_TRUE(copy_while_printing);
  EXPECT_FALSE(std::filesystem::exists(station_.TempDir() + "ORVEX.$$$"));  // removed when done
}

TEST_F(ImageViewerTest, HardCopyOfABlackAndWhitePictureIsThresholdedAndInverted) {
  // The same pixels as in the colour test with another palette; the palette alone turns the
  // dithering off.
  WriteFig(file_, 600, FixedBlackWhitePalette, PictureColour);
  HardCopyRecorder recorder;
  station_.TypeText("H");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_EQ(recorder.calls(), (std::vector<HardCopyCall>{{10, 600, false, true}}));
}

// The second H prints the mirrored page, as printed[1] shows. What comes back after it is the page
// from before L, so the mirroring is gone from the screen when the viewer ends.
TEST_F(ImageViewerTest, HThenLThenHTheSecondRestoreBringsBackTheUnmirroredPage) {
  HardCopyRecorder recorder;
  std::vector<std::vector<int>> printed;
  recorder.OnCall([&] {
    printed.push_back(Picture(600));
    BlankThePicture(station_);
  });
  station_.TypeText("HLH");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_TRUE(printed[1] ==
              Expected(600, [](int x, int line) { return PictureColour(639 - x, line); }));
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
}

TEST_F(ImageViewerTest, AScratchCopyThatCannotBeMadeIsTheResultAndLeavesThePageAsPrinted) {
  // No buffer directory, and a station directory that cannot be made.
  TheReceiverParams.BufferDir = station_.TempDir() + "missing/";
  // A plain file stands where a directory is needed, so no station directory can be made below it
  // and the fallback fails as well.
  std::ofstream(station_.TempDir() + "plain") << "a file";
  const test_env::ScopedEnv station_dir("ORVEX_HOME", station_.TempDir() + "plain/station");
  HardCopyRecorder recorder;
  recorder.OnCall([&] { BlankThePicture(station_); });
  station_.TypeText("H");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 3);  // path not found
  // The print still takes place without a copy; the page then stays blank, as there is nothing to
  // restore it from.
  EXPECT_EQ(recorder.calls().size(), 1u);
  EXPECT_TRUE(Picture(600) == Expected(600, [](int, int) { return 0; }));
}

TEST_F(ImageViewerTest, ADamagedBufferPathIsNotJoinedAndTheCopyGoesToTheStationDirectory) {
  const std::string station_dir = station_.TempDir() + "station/";
  const test_env::ScopedEnv home("ORVEX_HOME", station_dir);
  std::filesystem::create_directories(station_.TempDir() + "a/b");
  // From a/b, "../../etc" leads to the temporary directory. A blind join would therefore leave its
  // file at etcORVEX.$$$ there, the place checked at the end.
  const test_env::ScopedCurrentDir inside(station_.TempDir() + "a/b");
  TheReceiverParams.BufferDir = "../../etc";  // "../../etcORVEX.$$$" if joined blindly
  HardCopyRecorder recorder;
  bool copy_in_station_dir = false;
  recorder.OnCall([&] {
    copy_in_station_dir = std::filesystem::exists(station_dir + "ORVEX.$$$");
    BlankThePicture(station_);
  });
  station_.TypeText("H");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(copy_in_station_dir);
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
  EXPECT_FALSE(std::filesystem::exists(station_.TempDir() + "etcORVEX.$$$"));
  EXPECT_FALSE(std::filesystem::exists(station_dir + "ORVEX.$$$"));
}

TEST_F(ImageViewerTest, ZoomThenEnterEditsThePaletteOverTheEnlargementAndBringsThePageBack) {
  MenuRows palette_menu;
  const MenuRows page1 = MenuRowsOf(station_,
                                    "Palette Menu 1/2 : ~Esc~ Abort, ~CR~ End, ~1~,~2~,~3~, RGB +, "
                                    "~7~,~8~,~9~, RGB -, ~Tab~ Next "
                                    "Menu.");
  // The keys in order: z opens the box, two Enters take it and end the enlargement, 1 edits the
  // palette, and two more Enters end the editor and the viewer.
  station_.TypeText("z");
  Press(keys::kEnter);  // the box where it is
  Press(keys::kEnter);  // the enlargement ends
  LookAt look(station_.machine(), 100 * kSecond, [&] { palette_menu = ReadMenuRows(station_); });
  station_.TypeKeyAt(100 * kSecond + 1, keys::kDigit1);  // red of colour 0 up
  Press(keys::kEnter);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(palette_menu == page1);
  // Red of colour 0 was 0 in the ramp. The edit survives although the page pixels are restored.
  EXPECT_EQ(CurrentPalette[0].red, 1);
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 0, ImageTop, true));
}

TEST_F(ImageViewerTest, ZoomEndedWithTildeKeepsTheEnlargementAsThePictureOnShow) {
  std::vector<SaveCall> calls;
  RecordSaves(calls);
  const MenuRows menu = MenuRowsOf(station_, kVgaMenu);
  station_.TypeText("Z");
  Press(keys::kEnter);
  // The tilde ends the zoom and leaves the enlargement on the page, so the S behind it is read by
  // the viewer and saves what is on show.
  station_.TypeText("~S");
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  // Pixel (19, 49) is the box's corner (170, 200), doubled.
  EXPECT_EQ(station_.PagePixel(19, 49), PictureColour(170, 190));
  EXPECT_EQ(station_.PagePixel(20, 50), PictureColour(170, 190));
  // Outside the enlargement the page is blank.
  EXPECT_EQ(station_.PagePixel(5, 300), 0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(ReadMenuRows(station_) == menu);
  test::WriteTestPng(station_.Frame(), "viewer_after_zoom_tilde");
}

TEST_F(ImageViewerTest, ZoomAbandonedWithEscLeavesThePage) {
  station_.TypeText("Z");
  Press(keys::kEsc);
  // One Enter is enough after Esc: the zoom ends without going on to the palette editor, which
  // would need an Enter of its own.
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  EXPECT_TRUE(Picture(600) == Expected(600, PictureColour));
  EXPECT_TRUE(ShowsWindow(station_, station_.Frame(), 0, ImageTop, true));
}

TEST_F(ImageViewerTest, PaletteKeyEditsTheCurrentPalette) {
  // The plus raises red, green and blue of colour 0 together. Green already stands at the limit of
  // 63, so {0, 63, 0} becomes {1, 63, 1}.
  station_.TypeText("p+");
  Press(keys::kEnter);
  Press(keys::kEnter);
  EXPECT_EQ(View(), 0);
  RgbPalette expected = ColourRamp();
  expected[0] = {1, 63, 1};
  EXPECT_EQ(CurrentPalette, expected);
  // The card's DAC must follow the edit too, not just the program's copy of the palette.
  EXPECT_EQ(test::DacPalette(station_.card()), expected);
}

// Builds its own station, since the fixture's shows the VGA menu, and so has to open and close the
// screen itself.
TEST(ImageViewer, OnAnEgaZDoesNothingAndDrawsNoMenu) {
  HeadlessStation ega({vga::CardKind::kEga});
  ASSERT_EQ(OpenScreenImage(), 0);
  TheReceiverParams.BufferDir = ega.TempDir();
  const std::string file = ega.TempDir() + "CHART.FIG";
  WriteFig(file, 300, ColourRamp(), PictureColour);
  const MenuRows menu = MenuRowsOf(ega, kEgaMenu);
  ega.TypeText("Zp");
  // A single Enter ends the viewer, which shows that neither Z nor p opened anything that waits
  // for an Enter of its own.
  ega.TypeKey(keys::kEnter);
  EXPECT_EQ(ImageViewer(file, kFig), 0);
  EXPECT_TRUE(ReadMenuRows(ega) == menu);
  EXPECT_FALSE(std::filesystem::exists(ega.TempDir() + "ORVEX.$$$"));
  EXPECT_TRUE(ShowsWindow(ega, ega.Frame(), 0, ImageTop, true));
  CloseScreenImage();
}

TEST(PaletteEquals, ComparesTheEntriesUpToMaxColour) {
  RgbPalette a = FixedBlackWhitePalette;
  EXPECT_TRUE(PaletteEquals(a, FixedBlackWhitePalette));
  a[15].blue = 62;
  EXPECT_FALSE(PaletteEquals(a, FixedBlackWhitePalette));
  // Put back first, so that the next comparison differs in entry 0 alone. Together the two checks
  // cover the first and the last entry.
  a[15].blue = 63;
  a[0].green = 1;
  EXPECT_FALSE(PaletteEquals(a, FixedBlackWhitePalette));
}

// Cuts from the last dot of the file name: "chart.v2.tif" keeps its first dot, and the dot in
// "dir.d/CHART" belongs to the directory, so nothing is cut.
TEST(SaveNameFromPath, KeepsTheDirectoryAndTheNameWithoutTheExtension) {
  EXPECT_EQ(SaveNameFromPath("/fax/charts/21121405.GIF"), "/fax/charts/21121405");
  EXPECT_EQ(SaveNameFromPath("chart.v2.tif"), "chart.v2");
  EXPECT_EQ(SaveNameFromPath("CHART"), "CHART");
  EXPECT_EQ(SaveNameFromPath("dir.d/CHART"), "dir.d/CHART");
}

// Writes the chart as shown at the start, after End and four Lefts (32 columns), and after
// mirroring. The images are not compared with anything.
TEST_F(ImageViewerTest, TheTestChartOnShowAsPngs) {
  const receiver::FaxPicture chart = receiver::TestChart();
  WriteFig(file_, static_cast<int>(chart.height()), FixedBlackWhitePalette, [&](int x, int line) {
    return chart.rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(x)];
  });
  LookAt start(station_.machine(), 10 * kSecond,
               [&] { test::WriteTestPng(station_.Frame(), "viewer_chart"); });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kEnd);
  Press(keys::kLeft, 4);
  LookAt shifted(station_.machine(), 20 * kSecond,
                 [&] { test::WriteTestPng(station_.Frame(), "viewer_chart_shifted"); });
  station_.TypeKeyAt(20 * kSecond + 1, pc::PcKey{0x26});  // "l"
  LookAt mirrored(station_.machine(), 200 * kSecond,
                  [&] { test::WriteTestPng(station_.Frame(), "viewer_chart_mirrored"); });
  station_.TypeKeyAt(200 * kSecond + 1, keys::kEnter);
  EXPECT_EQ(View(), 0);
  // Confirms that the three looks took place, and so that the pictures were written, before the
  // viewer ended.
  EXPECT_TRUE(start.done() && shifted.done() && mirrored.done());
}

}  // namespace
}  // namespace orvex
