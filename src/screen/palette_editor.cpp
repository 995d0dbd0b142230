// The editor's two menu pages at the key-menu line, and its edit loop, in
// which the line shows the 16 colour swatches and an XOR box around the
// selected one.
#include "screen/palette_editor.h"

#include <string_view>

#include "platform/graph/graph.h"
#include "screen/display_driver.h"
#include "screen/display_ports.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/keyboard_flags.h"
#include "screen/preset_palettes.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// "\xF1" is the plus-minus sign of the PC character set.
constexpr std::string_view kMenuPage1 =
    "Palette Menu 1/2 : ~Esc~ Abort, ~CR~ End, ~1~,~2~,~3~, RGB +, ~7~,~8~,~9~, RGB -, ~Tab~ "
    "Next Menu.";
constexpr std::string_view kMenuPage2 =
    "~4~,~6~ Move, ~5~ Flash, ~\xF1~ RGB \xF1, ~S~ave Pal., ~L~oad Pal., ~D~efault Pal., ~Tab~ "
    "Next "
    "Menu.";
constexpr std::string_view kSavingMenu = "~Please wait for saving palette.~";

constexpr std::uint8_t kKeyTab = 9;

constexpr std::uint8_t kMaxComponent = 63;
constexpr int kLastEntry = kPaletteColours - 1;

// Swatch i is a bar from (100 + 27i, 2) to (100 + 27i + 25, 8); the box runs
// one pixel around it, from (x - 1, 1) to (x + 26, 9).
constexpr int kFirstSwatchX = 100;
constexpr int kSwatchPitch = 27;
constexpr int kSwatchWidth = 26;
constexpr int kSwatchTop = 2;
constexpr int kSwatchBottom = 8;
constexpr int kBoxTop = 1;
constexpr int kBoxBottom = 9;

constexpr int kFlashStep = 2;
constexpr int kFlashWaitMs = 1;
constexpr int kSavedMessageMs = 1000;

// The run time's Random(range): the 32-bit generator RandSeed := RandSeed x
// 134775813 + 1, whose new value scaled to the range is the result.
constexpr std::uint32_t kRandomMultiplier = 134775813;
constexpr std::uint8_t kRandomRange = 63;  // components 0 to 62

std::uint8_t Random(std::uint8_t range) {
  RandSeed = RandSeed * kRandomMultiplier + 1;
  return static_cast<std::uint8_t>((static_cast<std::uint64_t>(RandSeed) * range) >> 32);
}

struct Editing {
  RgbPalette& given;
  RgbPalette work{};
  int selected = 0;
  int box_x = kFirstSwatchX;
};

void ShowEntry(const Editing& e) {
  const RgbEntry& c = e.work[static_cast<std::size_t>(e.selected)];
  graph::SetRgbPalette(e.selected, c.red, c.green, c.blue);
}

void DrawSwatches() {
  for (int i = 0; i <= MaxColour; ++i) {
    const int x = kFirstSwatchX + kSwatchPitch * i;
    graph::SetFillStyle(graph::FillPattern::kSolid, i);
    graph::Bar(x, kSwatchTop, x + kSwatchWidth - 1, kSwatchBottom);
  }
}

// In XOR mode: a second drawing at the same place removes the box.
void DrawBox(int x) {
  graph::Rectangle(x - 1, kBoxTop, x + kSwatchWidth, kBoxBottom);
}

void SelectEntry(Editing& e, int entry) {
  DrawBox(e.box_x);
  e.selected = entry;
  e.box_x = kFirstSwatchX + kSwatchPitch * entry;
  DrawBox(e.box_x);
}

// One component one step; at its limit nothing changes and nothing is shown.
void StepComponent(Editing& e, std::uint8_t RgbEntry::*component, bool raise) {
  std::uint8_t& value = e.work[static_cast<std::size_t>(e.selected)].*component;
  if (raise ? value >= kMaxComponent : value == 0) return;
  value = static_cast<std::uint8_t>(raise ? value + 1 : value - 1);
  ShowEntry(e);
}

void StepAll(Editing& e, bool raise) {
  for (std::uint8_t RgbEntry::*component : {&RgbEntry::red, &RgbEntry::green, &RgbEntry::blue}) {
    std::uint8_t& value = e.work[static_cast<std::size_t>(e.selected)].*component;
    if (raise && value < kMaxComponent) ++value;
    if (!raise && value > 0) --value;
  }
  ShowEntry(e);
}

void Flash(const Editing& e) {
  for (int i = 0; i < kMaxComponent; i += kFlashStep) {
    graph::SetRgbPalette(e.selected, kMaxComponent - i, 0, kMaxComponent - i);
    screen_ports::WaitMilliseconds(kFlashWaitMs);
    graph::SetRgbPalette(e.selected, i, 0, i);
  }
  ShowEntry(e);
}

void SavePalette(Editing& e) {
  TheSettings.ColourPalette = e.work;
  DrawKeyMenu(0, 0, kSavingMenu);
  screen_ports::WaitMilliseconds(kSavedMessageMs);
  DrawKeyMenu(0, 0, "");
  DrawSwatches();
  // The menu line left its own colour set; the box is drawn in MaxColour.
  graph::SetColor(MaxColour);
  DrawBox(e.box_x);
}

void ShowAll(const Editing& e) {
  ApplyPalette(e.work);
}

void ActOnKey(Editing& e, std::uint8_t key) {
  if (key >= kKeyShiftF1 && key <= kKeyCtrlF1) {
    e.work = PresetPalettes[key - kKeyShiftF1];
    return ShowAll(e);
  }
  switch (key) {
    case '+':
      return StepAll(e, true);
    case '-':
      return StepAll(e, false);
    // The menu names 1, 2, 3 for raising and 7, 8, 9 for lowering red,
    // green and blue, and the keys do what it says.
    case '1':
      return StepComponent(e, &RgbEntry::red, true);
    case '2':
      return StepComponent(e, &RgbEntry::green, true);
    case '3':
      return StepComponent(e, &RgbEntry::blue, true);
    case '7':
      return StepComponent(e, &RgbEntry::red, false);
    case '8':
      return StepComponent(e, &RgbEntry::green, false);
    case '9':
      return StepComponent(e, &RgbEntry::blue, false);
    case kKeyLeft:
    case '4':
      return SelectEntry(e, e.selected > 0 ? e.selected - 1 : kLastEntry);
    case kKeyRight:
    case '6':
      return SelectEntry(e, e.selected < kLastEntry ? e.selected + 1 : 0);
    case '5':
      return Flash(e);
    case 'D':
      e.work = e.given;
      return ShowAll(e);
    case 'L':
      e.work = TheSettings.ColourPalette;
      return ShowAll(e);
    case 'S':
      return SavePalette(e);
    case 'I':
      for (RgbEntry& c : e.work)
        c = {static_cast<std::uint8_t>(kMaxComponent - c.red),
             static_cast<std::uint8_t>(kMaxComponent - c.green),
             static_cast<std::uint8_t>(kMaxComponent - c.blue)};
      return ShowAll(e);
    case 'P':
      for (RgbEntry& c : e.work)
        c = {c.green, c.blue, c.red};
      return ShowAll(e);
    case 'R':
      for (RgbEntry& c : e.work) {
        c.red = Random(kRandomRange);
        c.green = Random(kRandomRange);
        c.blue = Random(kRandomRange);
      }
      return ShowAll(e);
    default:
      return;
  }
}

bool EndsEditLoop(std::uint8_t key) {
  return key == kKeyEnter || key == kKeyEsc || key == kKeyF10;
}

// Runs the edit loop with `key` as its first key; returns CR, Esc or F10.
std::uint8_t EditLoop(Editing& e, std::uint8_t key) {
  graph::SetWriteMode(graph::WriteMode::kXor);
  const int colour = graph::GetColor();
  graph::SetColor(MaxColour);
  DrawBox(e.box_x);
  do {
    SetNumLock();
    ActOnKey(e, key);
    key = UpperKey(ReadKeyCode());
  } while (!EndsEditLoop(key));
  DrawBox(e.box_x);
  graph::SetColor(colour);
  return key;
}

std::uint8_t ReadMenuKey(std::string_view page) {
  SetNumLock();
  DrawKeyMenu(0, 0, page);
  return UpperKey(ReadKeyCode());
}

std::uint8_t RunPrompt(Editing& e) {
  for (;;) {
    std::uint8_t key = ReadMenuKey(kMenuPage1);
    if (key == kKeyTab) key = ReadMenuKey(kMenuPage2);
    // CR or Esc at the prompt ends the editor without copying anything.
    if (key == kKeyEnter || key == kKeyEsc) return key;
    if (key != kKeyTab) {
      DrawKeyMenu(0, 0, "");
      DrawSwatches();
      key = EditLoop(e, key);
    }
    if (key == kKeyTab || key == kKeyF10) continue;
    if (key == kKeyEnter) e.given = e.work;
    return key;
  }
}

}  // namespace

std::uint8_t PaletteEditor(RgbPalette& palette) {
  const std::uint8_t flags = KeyboardFlags();
  std::uint8_t result = kNoPaletteEditor;
  if (DisplayKind != graph::kEgaDriver) {
    Editing e{palette};
    e.work = palette;
    ApplyPalette(e.work);
    result = RunPrompt(e);
    if (result == kKeyEsc) ApplyPalette(palette);
  }
  PutKeyboardFlags(flags);
  graph::SetWriteMode(graph::WriteMode::kCopy);
  return result;
}

}  // namespace orvex
