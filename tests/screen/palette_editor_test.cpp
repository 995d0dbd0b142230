/*
 * Runs the interactive palette editor on a simulated VGA station with a scripted keyboard, then
 * checks its return code, the palette passed in, the DAC and the pixels. PaletteEditor does not
 * return until a key ends it, so each script is queued beforehand and closes with Enter or Esc. To
 * see what is on the screen in the middle of a run, a test registers a LookAt for a moment of
 * simulated time and lets the next key arrive one nanosecond later. The palette and the DAC are
 * checked separately because some ways out change one and not the other.
 */
#include "screen/palette_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/graph/graph.h"
#include "platform/pc/bios_data_area.h"
#include "platform/pc/ports.h"
#include "platform/pc/scan_codes.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/key_read.h"
#include "screen/preset_palettes.h"
#include "screen/screen_state.h"
#include "screen_checks.h"
#include "settings/settings_record.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::DacPalette;
using test::HeadlessStation;
using test::LookAt;
using test::MenuRows;
using test::MenuRowsOf;
using test::ReadMenuRows;
namespace keys = pc::keys;

// The expected menu pages, which are drawn separately and compared pixel by pixel with what the
// editor shows. Tildes switch the colour and are not drawn themselves.
constexpr std::string_view kPage1 =
    "Palette Menu 1/2 : ~Esc~ Abort, ~CR~ End, ~1~,~2~,~3~, RGB +, ~7~,~8~,~9~, RGB -, ~Tab~ Next "
    "Menu.";
constexpr std::string_view kPage2 =
    "~4~,~6~ Move, ~5~ Flash, ~\xF1~ RGB \xF1, ~S~ave Pal., ~L~oad Pal., ~D~efault Pal., ~Tab~ "
    "Next "
    "Menu.";

constexpr pc::MachineTime kSecond = pc::kNanosPerSecond;
constexpr pc::PcKey kKeyP{0x19};

// A palette in which every component of every entry differs from the
// others and none is at a limit.
RgbPalette StartPalette() {
  // Red runs from 1 to 16, green from 20 to 35 and blue from 40 to 55, so the ranges never meet
  // and one step up or down stays within 0..63.
  RgbPalette p{};
  for (std::size_t i = 0; i < p.size(); ++i)
    p[i] = {static_cast<std::uint8_t>(1 + i), static_cast<std::uint8_t>(20 + i),
            static_cast<std::uint8_t>(40 + i)};
  return p;
}

class PaletteEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    // Sixteen bands, one for each colour, so that the whole DAC shows.
    station_.FillPage([](int x, int) { return x / 40; });
    SetDisplayOrigin(ImageLeft, ImageTop);  // as the viewer shows the picture
    SetSplitLine(SplitLine);
    palette_ = StartPalette();
  }
  void TearDown() override { CloseScreenImage(); }

  // Only queues the keys; they are read later, when PaletteEditor runs.
  void Type(std::initializer_list<pc::PcKey> keys) {
    for (const pc::PcKey& key : keys)
      station_.TypeKey(key);
  }
  // Ctrl has to be down during the stroke, so press, stroke and release are queued as three events
  // that follow each other.
  void TypeCtrl(pc::PcKey key) {
    station_.keys().Add({pc::kWhenKeyboardFree, keys::kLeftCtrl, pc::KeyAction::kPress});
    station_.keys().Add({pc::kWhenKeyboardFree, key, pc::KeyAction::kStroke});
    station_.keys().Add({pc::kWhenKeyboardFree, keys::kLeftCtrl, pc::KeyAction::kRelease});
  }
  // The colour of the selection box's top-left corner for the swatch at x.
  int BoxCorner(int swatch_x) { return station_.PagePixel(swatch_x - 1, 1); }

  HeadlessStation station_;
  RgbPalette palette_{};
};

TEST(PaletteEditor, OnAnEgaNothingHappensAndTheResultIs255) {
  // This test makes its own station with an EGA card, which is why it does not use the fixture and
  // has to open and close the screen itself.
  HeadlessStation ega({vga::CardKind::kEga});
  ASSERT_EQ(OpenScreenImage(), 0);
  ega.FillPage(test::Pattern);
  SetSplitLine(SplitLine);
  const display::Frame before = ega.Frame();
  const RgbPalette palette = CurrentPalette;
  RgbPalette edited = palette;
  // The key stays in the queue while the editor is called, so reading it afterwards shows that the
  // editor took nothing.
  ega.TypeText("1");
  EXPECT_EQ(PaletteEditor(edited), kNoPaletteEditor);
  EXPECT_EQ(edited, palette);
  EXPECT_EQ(ega.Frame().pixels, before.pixels);
  EXPECT_EQ(ReadKeyCode(), '1');  // no key was read
  CloseScreenImage();
}

TEST_F(PaletteEditorTest, EscInTheEditLoopPutsTheDacAndThePaletteBackAsAtEntry) {
  // The DAC starts with a palette other than the given one. After Esc it must hold the given
  // palette, not the black and white one shown before the call.
  ApplyPalette(FixedBlackWhitePalette);  // what the screen showed before
  Type({keys::kDigit1, keys::kPad6, keys::kDigit1});
  station_.TypeText("+IR");
  Type({keys::kEsc});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEsc);
  EXPECT_EQ(palette_, StartPalette());
  EXPECT_EQ(DacPalette(station_.card()), StartPalette());
}

TEST_F(PaletteEditorTest, EnterInTheEditLoopMakesTheWorkPaletteTheGivenOneAndTheScreenShowsIt) {
  station_.TypeText("1+");  // entry 0: red up, then all up
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  RgbPalette expected = StartPalette();
  // Red of entry 0 goes up twice, 1 to 3; green and blue once each, 20 to 21 and 40 to 41.
  expected[0] = {3, 21, 41};
  EXPECT_EQ(palette_, expected);
  EXPECT_EQ(DacPalette(station_.card()), expected);
  // The band of colour 0 on the screen shows the new entry.
  EXPECT_EQ(station_.Frame().At(10, 100), display::OutputColours(station_.card())[0]);
}

TEST_F(PaletteEditorTest, LeftFromTheFirstEntrySelectsTheLastAndRightFromTheLastTheFirst) {
  // The start value -1 is no pixel colour, so a look that never ran fails the checks.
  int box_after_left = -1;
  int box_after_right = -1;
  int first_after_right = -1;
  // "4" draws the swatches and the box at entry 0, then moves it to entry 15.
  station_.TypeText("4");
  // At 10 s the editor has handled "4" and is waiting for a key, so the box stands still; the next
  // key comes just after the look.
  LookAt after_left(station_.machine(), 10 * kSecond, [&] { box_after_left = BoxCorner(505); });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kRight);
  LookAt after_right(station_.machine(), 20 * kSecond, [&] {
    box_after_right = BoxCorner(100);
    first_after_right = BoxCorner(505);
  });
  station_.TypeKeyAt(20 * kSecond + 1, keys::kLeft);
  station_.TypeText("+");  // entry 15 again
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  // The box is drawn in XOR over the cleared menu row: colour 15.
  EXPECT_EQ(box_after_left, 15);
  EXPECT_EQ(box_after_right, 15);
  // A box drawn in XOR is removed by drawing it again, which leaves the cleared row's colour 0.
  EXPECT_EQ(first_after_right, 0);  // taken away from entry 15
  RgbPalette expected = StartPalette();
  // Entry 15 starts as (16, 35, 55), and a single "+" raises each component by one. Any other
  // selected entry would leave it unchanged.
  expected[15] = {17, 36, 56};
  EXPECT_EQ(palette_, expected);
}

// One row of the component test: entry 0 before the run, the keys typed, and entry 0 afterwards.
struct ComponentCase {
  const char* name;
  RgbEntry entry;
  const char* keys;
  RgbEntry expected;
};

class PaletteComponents : public PaletteEditorTest,
                          public testing::WithParamInterface<ComponentCase> {};

TEST_P(PaletteComponents, StepWithinZeroTo63) {
  const ComponentCase& c = GetParam();
  // Entry 0 is the one changed because it is selected when the editor starts.
  palette_[0] = c.entry;
  station_.TypeText(c.keys);
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  EXPECT_EQ(palette_[0], c.expected);
  // The DAC is read as well, so a step that changes only the palette in memory, or only the card,
  // fails.
  const vga::DacEntry& dac = station_.card().dac().Entry(0);
  EXPECT_EQ((RgbEntry{dac.red, dac.green, dac.blue}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PaletteComponents,
    testing::Values(ComponentCase{"PlusStopsAt63", {63, 10, 0}, "+", {63, 11, 1}},
                    ComponentCase{"MinusStopsAt0", {0, 5, 63}, "-", {0, 4, 62}},
                    // The menu's rows: 1, 2, 3 raise red, green, blue; 7, 8, 9 lower.
                    ComponentCase{"OneTwoThreeRaise", {10, 20, 30}, "1223", {11, 22, 31}},
                    ComponentCase{"SevenEightNineLower", {10, 20, 30}, "7899", {9, 19, 28}},
                    ComponentCase{"NotAbove63", {63, 63, 63}, "123", {63, 63, 63}},
                    ComponentCase{"NotBelow0", {0, 0, 0}, "789", {0, 0, 0}}),
    [](const testing::TestParamInfo<ComponentCase>& param_info) { return param_info.param.name; });

TEST_F(PaletteEditorTest, PThreeTimesAndITwiceGiveThePaletteBack) {
  station_.TypeText("P");
  RgbPalette once{};
  LookAt look(station_.machine(), 10 * kSecond, [&] { once = DacPalette(station_.card()); });
  station_.TypeKeyAt(10 * kSecond + 1, kKeyP);
  station_.TypeText("PII");
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  EXPECT_EQ(palette_, StartPalette());
  EXPECT_EQ(once[3], (RgbEntry{23, 43, 4}));  // (R, G, B) := (G, B, R)

  station_.TypeText("I");
  Type({keys::kEnter});
  PaletteEditor(palette_);
  // Entry 3 was (4, 23, 43), so one inversion gives 63 - 4 = 59, 63 - 23 = 40 and 63 - 43 = 20.
  EXPECT_EQ(palette_[3], (RgbEntry{59, 40, 20}));  // 63 - c
}

TEST_F(PaletteEditorTest, SaveThenLoadAfterOtherChangesGivesTheSavedPalette) {
  const RgbPalette settings_before = TheSettings.ColourPalette;
  const MenuRows saving = MenuRowsOf(station_, "~Please wait for saving palette.~");
  // The look and the later key are timed from here, so that the look falls inside the second for
  // which the message stands.
  const pc::MachineTime start = station_.machine().Now();
  bool saving_shown = false;
  station_.TypeText("1S");
  // "S" shows its message for a second.
  LookAt look(station_.machine(), start + kSecond / 2,
              [&] { saving_shown = ReadMenuRows(station_) == saving; });
  station_.TypeKeyAt(start + 10 * kSecond, keys::kR);
  station_.TypeText("IL");
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  RgbPalette saved = StartPalette();
  // The "1" before the save raised red of entry 0 from 1 to 2.
  saved[0].red = 2;
  EXPECT_TRUE(saving_shown);
  EXPECT_EQ(TheSettings.ColourPalette, saved);
  // Makes sure that the save changed the settings and did not merely find the same palette there.
  EXPECT_NE(TheSettings.ColourPalette, settings_before);
  EXPECT_EQ(palette_, saved);
  // After the message the swatches came back; the box went at the end.
  EXPECT_EQ(station_.PagePixel(110, 5), 0);
  // Swatch 9 starts at 100 + 27 * 9 = 343; column 348 lies inside it and must have colour 9.
  EXPECT_EQ(station_.PagePixel(100 + 27 * 9 + 5, 5), 9);
  EXPECT_EQ(station_.PagePixel(99, 1), 0);
}

TEST_F(PaletteEditorTest, SevenAtThePromptDrawsTheSwatchesAndStepsRedOfEntryZero) {
  bool swatches = true;
  station_.TypeText("7");
  LookAt look(station_.machine(), 10 * kSecond, [&] {
    // A swatch is 26 columns wide on a pitch of 27, so x and x + 25 are its edges and x + 26 is
    // the black gap before the next one.
    for (int i = 0; i < kPaletteColours; ++i) {
      const int x = 100 + 27 * i;
      for (int y = 2; y <= 8; ++y)
        swatches = swatches && station_.PagePixel(x, y) == i && station_.PagePixel(x + 25, y) == i;
      if (i > 0) swatches = swatches && station_.PagePixel(x + 26, 5) == 0;  // 126: the box
    }
  });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kEnter);
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  EXPECT_TRUE(swatches);
  // "7" is more than a way into the edit loop: it also lowers red of entry 0, from 1 to 0.
  EXPECT_EQ(palette_[0], (RgbEntry{0, 20, 40}));
}

TEST_F(PaletteEditorTest, TabTabShowsPageTwoAndThenPageOneAgain) {
  const MenuRows page1 = MenuRowsOf(station_, kPage1);
  const MenuRows page2 = MenuRowsOf(station_, kPage2);
  std::vector<MenuRows> seen;
  std::vector<display::Frame> frames;
  bool shown = true;
  // The same look runs three times, before the first Tab and after each one, and adds its rows and
  // frame to the lists. The sum of its window checks is kept in one flag.
  const auto look = [&] {
    seen.push_back(ReadMenuRows(station_));
    frames.push_back(station_.Frame());
    shown = shown && test::ShowsWindow(station_, frames.back(), 0, ImageTop, true);
  };
  LookAt at_start(station_.machine(), 10 * kSecond, look);
  station_.TypeKeyAt(10 * kSecond + 1, keys::kTab);
  LookAt after_one(station_.machine(), 20 * kSecond, look);
  station_.TypeKeyAt(20 * kSecond + 1, keys::kTab);
  LookAt after_two(station_.machine(), 30 * kSecond, look);
  station_.TypeKeyAt(30 * kSecond + 1, keys::kEsc);
  EXPECT_EQ(PaletteEditor(palette_), kKeyEsc);
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0] == page1);
  EXPECT_TRUE(seen[1] == page2);
  EXPECT_TRUE(seen[2] == page1);
  // Page 1 has 80 drawn characters: the last one, at column 634, does not
  // fit on the page and is cut.
  std::string drawn(kPage1);
  // Only the tildes take no cell, so what remains is the number of drawn characters. The 80th
  // would start at 2 + 79 * 8 = 634 and end at 641, past the last column 639.
  std::erase(drawn, '~');
  EXPECT_EQ(drawn.size(), 80u);
  bool cut = true;
  // Row 0 is left out because the white rule runs across its full width.
  for (int y = 1; y < 10; ++y)
    for (int x = 634; x < 640; ++x)
      cut = cut && seen[0][static_cast<std::size_t>(y * 640 + x)] == 0;
  EXPECT_TRUE(cut);
  EXPECT_TRUE(shown);  // on the screen, at the bottom
  test::WriteTestPng(frames[1], "palette_editor_menu_page2");
}

TEST_F(PaletteEditorTest, EscAtThePromptPutsBackTheEntryPaletteAlsoAfterF10) {
  station_.TypeText("111");
  // F10 leaves the edit loop for the prompt without ending the editor, so the Esc that follows is
  // read at the prompt. The three steps on red must still be undone.
  Type({keys::kF10, keys::kEsc});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEsc);
  EXPECT_EQ(palette_, StartPalette());
  EXPECT_EQ(DacPalette(station_.card()), StartPalette());
}

TEST_F(PaletteEditorTest, EnterAtThePromptAfterF10KeepsTheScreenButNotThePalette) {
  station_.TypeText("111");
  Type({keys::kF10, keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  EXPECT_EQ(palette_, StartPalette());
  // Red of entry 0 keeps its three steps in the DAC, 1 + 3 = 4, although the caller's palette is
  // unchanged. Enter in the edit loop, in contrast, hands the work palette over.
  EXPECT_EQ(station_.card().dac().Entry(0).red, 4);
}

// Shift+F1 to Shift+F10 give PresetPalettes[0] to [9], Ctrl+F1 gives [10].
class PalettePresets : public PaletteEditorTest, public testing::WithParamInterface<int> {};

TEST_P(PalettePresets, TheKeyPutsItsPresetOnTheScreen) {
  const int preset = GetParam();
  if (preset < 10) {
    // The scan codes of F1 to F10 follow each other without a gap, so adding the preset number to
    // that of F1 gives the right key.
    station_.TypeShiftedKey(pc::PcKey{static_cast<std::uint8_t>(keys::kF1.scan + preset)});
  } else {
    TypeCtrl(keys::kF1);
  }
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  EXPECT_EQ(palette_, PresetPalettes[static_cast<std::size_t>(preset)]);
  EXPECT_EQ(DacPalette(station_.card()), palette_);
}

// The upper bound of Range is not included, so the presets run from 0 to 10.
INSTANTIATE_TEST_SUITE_P(Keys, PalettePresets, testing::Range(0, 11));

TEST(PresetPalettes, ShiftF10IsTheDefaultColourPaletteAndCtrlF1TheBlackAndWhite) {
  EXPECT_EQ(PresetPalettes[9], DefaultSettings().ColourPalette);
  EXPECT_EQ(PresetPalettes[10], FixedBlackWhitePalette);
  EXPECT_EQ(PresetPalettes[4][0], (RgbEntry{0, 25, 0}));
  EXPECT_EQ(PresetPalettes[7][15], (RgbEntry{63, 63, 63}));
}

TEST_F(PaletteEditorTest, DefaultGoesBackToTheGivenPalette) {
  station_.TypeShiftedKey(keys::kF1);
  // D must undo both the preset and the step after it, and it goes back to the palette given to
  // this call, not to the default in the settings.
  station_.TypeText("+D");
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  EXPECT_EQ(palette_, StartPalette());
}

TEST_F(PaletteEditorTest, RandomComponentsRunFrom0To62AndRepeatFromTheProgramStart) {
  station_.TypeText("R");
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  const RgbPalette first = palette_;
  std::set<int> values;
  for (const RgbEntry& e : first) {
    // 63 is a valid component but must not come from the generator.
    EXPECT_LE(std::max({e.red, e.green, e.blue}), 62);
    values.insert({e.red, e.green, e.blue});
  }
  // The palette has 48 components; more than 20 different values rule out a generator that is
  // stuck or nearly so.
  EXPECT_GT(values.size(), 20u);

  station_.TypeText("R");
  Type({keys::kEnter});
  PaletteEditor(palette_);
  EXPECT_NE(palette_, first);  // the generator goes on

  // The generator's whole state is put back, so the third palette must equal the first.
  RandSeed = 0;  // as at program start
  station_.TypeText("R");
  Type({keys::kEnter});
  PaletteEditor(palette_);
  EXPECT_EQ(palette_, first);
}

TEST_F(PaletteEditorTest, FlashBlinksTheEntryAndShowsItAgain) {
  std::set<int> reds;
  // The editor idles the machine while it waits, so the hook can record red of entry 0 during the
  // flash.
  const int hook =
      station_.machine().AddIdleHook([&] { reds.insert(station_.card().dac().Entry(0).red); });
  const pc::MachineTime start = station_.machine().Now();
  station_.TypeText("5");
  Type({keys::kEnter});
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  // The hook refers to a local set, so it has to be gone before the test returns.
  station_.machine().RemoveIdleHook(hook);
  EXPECT_GE(station_.machine().Now() - start, 32 * pc::kNanosPerMilli);  // 32 waits of 1 ms
  // Red of entry 0 is 1 in the given palette, so a value of 63 can come only from the flash.
  EXPECT_TRUE(reds.contains(63));
  EXPECT_EQ(palette_, StartPalette());
  EXPECT_EQ(DacPalette(station_.card()), StartPalette());
}

TEST_F(PaletteEditorTest, TheKeyboardFlagsComeBackAndLaterLinesAreDrawnInCopyMode) {
  pc::PokeByte(pc::bda::kSegment, pc::bda::kKeyboardFlags, 0);
  station_.TypeText("4");
  Type({keys::kEsc});
  PaletteEditor(palette_);
  EXPECT_EQ(pc::PeekByte(pc::bda::kSegment, pc::bda::kKeyboardFlags), 0);
  graph::SetColor(5);
  // The same line is drawn twice on purpose. In copy mode the pixel ends as 5; in XOR mode the
  // second line would cancel the first and leave the band's colour, 320 / 40 = 8.
  graph::Line(0, 300, 639, 300);
  graph::Line(0, 300, 639, 300);
  EXPECT_EQ(station_.PagePixel(320, 300), 5);
}

TEST_F(PaletteEditorTest, APresetOnThePictureAsAPng) {
  station_.FillPage(test::Pattern);
  station_.TypeShiftedKey(pc::PcKey{static_cast<std::uint8_t>(keys::kF1.scan + 4)});  // Shift+F5
  // The two moves take the box to entry 2 and change no colour, so the DAC must still match the
  // preset at the end.
  station_.TypeText("66");
  display::Frame frame;
  bool shown = false;
  LookAt look(station_.machine(), 10 * kSecond, [&] {
    frame = station_.Frame();
    shown = test::ShowsWindow(station_, frame, 0, ImageTop, true);
  });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kEnter);
  EXPECT_EQ(PaletteEditor(palette_), kKeyEnter);
  // A frame that was never taken stops the test here, before it is checked or written as a
  // picture.
  ASSERT_EQ(frame.height, test::kVgaScreenLines);
  EXPECT_TRUE(shown);
  EXPECT_EQ(DacPalette(station_.card()), PresetPalettes[4]);
  EXPECT_FALSE(test::WriteTestPng(frame, "palette_editor_shift_f5").empty());
}

}  // namespace
}  // namespace orvex
