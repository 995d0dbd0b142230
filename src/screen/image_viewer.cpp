// The viewer's start, its key loop and its end. Every step of a scroll or
// shift is an origin change of its own, each waiting for a vertical
// retrace, so a key press moves the picture smoothly over 32 or 8 frames;
// nothing is copied.
#include "screen/image_viewer.h"

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/own_file.h"
#include "platform/dos/station_dir.h"
#include "platform/graph/graph.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/hard_copy_hook.h"
#include "screen/image_file_hooks.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/keyboard_flags.h"
#include "screen/page_copy.h"
#include "screen/palette_editor.h"
#include "screen/picture_flips.h"
#include "screen/screen_state.h"
#include "screen/view_menu.h"
#include "screen/zoom_view.h"
#include "settings/buffer_path.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::size_t kMaxFileName = 79;
constexpr std::uint8_t kApplyPalette = 1;
constexpr int kScrollSteps = 32;
constexpr int kShiftSteps = 8;

struct Viewer {
  std::string file_name;
  dos::OwnFile scratch;  // held from the first copy to the end of the run
  std::uint8_t format = 0;
  std::uint16_t origin_x = 0;  // OriginX: ImageLeft to 640
  std::uint16_t origin_y = 0;  // OriginY: ImageTop to MaxOriginY
  int max_x = 0;
  bool done = false;
  bool scratch_saved = false;
  std::uint16_t result = 0;
  // The key-menu line tells what the last "S" wrote, until the next key.
  bool save_note_shown = false;
};

// The scratch file is made exclusively, never through a link, in the
// buffer directory or the station's own, and removed when the viewer ends.
std::uint16_t OpenScratchFile(Viewer& v) {
  if (v.scratch.is_open()) return dos::kIoOk;
  const BufferPlace place = BufferPlaceFor(TheReceiverParams.BufferDir);
  if (place.directory == dos::StationDir()) {
    if (const std::uint16_t made = dos::EnsureStationDir(); made != dos::kIoOk) return made;
  }
  return v.scratch.Create(place.directory, kScratchFileName);
}

// The copy of the page is made once per run: every restore brings back the
// page as it was at the first zoom or hard copy.
void MakeScratchCopy(Viewer& v) {
  if (v.scratch_saved) return;
  v.result = OpenScratchFile(v);
  if (v.result == 0) v.result = SaveScreenImage(v.scratch);
  v.scratch_saved = v.result == 0;
}

// Only a copy this run made is put back: when none could be made, the page
// stays as the zoom or the hard copy left it.
void RestoreScratchCopy(const Viewer& v) {
  if (v.scratch_saved) RestoreScreenImage(v.scratch);
}

void ShowOrigin(const Viewer& v) {
  SetDisplayOrigin(v.origin_x, v.origin_y);
}

// The saver writes the shown file's directory and name with the extension
// of the saving format, in capitals: over the shown file itself when that
// is its extension. The key-menu line then says which file was written, or
// why none was, until the next key brings the menu back.
void Save(Viewer& v) {
  v.file_name = SaveNameFromPath(v.file_name);
  const std::uint16_t result =
      SaveImageFile(TheReceiverParams.SaveFormat, v.file_name, v.origin_x, CurrentPalette);
  const std::string note = SaveNote(result);
  if (note.empty()) return ShowViewMenu();
  ShowViewMenu();
  DrawKeyMenu(0, 0, note);
  v.save_note_shown = true;
}

void Zoom(Viewer& v) {
  if (DisplayKind == graph::kEgaDriver) return;
  MakeScratchCopy(v);
  const std::uint8_t key = ZoomView();
  if (key == kKeyEnter) {
    PaletteEditor(CurrentPalette);
    RestoreScratchCopy(v);
  } else if (key == 'H') {
    RestoreScratchCopy(v);
  }
  ShowViewMenu();
}

void HardCopyOfPicture(Viewer& v) {
  MakeScratchCopy(v);
  const std::uint16_t lines = PictureRowsOnPage();
  if (PaletteEquals(CurrentPalette, FixedBlackWhitePalette)) {
    CallHardCopy(ImageTop, lines, false, true);
  } else {
    CallHardCopy(ImageTop, lines, HardCopyDither, TheReceiverParams.PrintNormal);
  }
  RestoreScratchCopy(v);
  ShowViewMenu();
}

void ScrollUp(Viewer& v) {
  for (int i = 0; i < kScrollSteps; ++i) {
    if (v.origin_y > ImageTop) {
      --v.origin_y;
      ShowOrigin(v);
    }
  }
}

void ScrollDown(Viewer& v) {
  for (int i = 0; i < kScrollSteps; ++i) {
    if (v.origin_y < MaxOriginY) {
      ++v.origin_y;
      ShowOrigin(v);
    }
  }
}

// The picture moves left on the screen: the window's origin moves right, up
// to column 640, where the window shows the page from the next row. The
// split is off while the picture is shifted, as the panning would move the
// key-menu line too.
void ShiftLeft(Viewer& v) {
  if (v.origin_x >= v.max_x) return;
  SidewaysShifted = true;
  SetSplitLine(kSplitOff);
  for (int i = 0; i < kShiftSteps; ++i) {
    if (v.origin_x < v.max_x + 1) ++v.origin_x;
    ShowOrigin(v);
  }
}

void ShiftRight(Viewer& v) {
  if (v.origin_x <= ImageLeft) return;
  SidewaysShifted = true;
  SetSplitLine(kSplitOff);
  for (int i = 0; i < kShiftSteps; ++i) {
    if (v.origin_x > ImageLeft) --v.origin_x;
    ShowOrigin(v);
  }
}

// What a key does about a sideways shift before its action.
enum class ShiftRule {
  kSplitBack,  // "S", "P", "Z", "H": split on again; their action draws the menu
  kMenuBack,   // "L", "U", the vertical keys and unknown keys: the whole menu
  kKeep,       // CR, Esc and the sideways keys
};

ShiftRule ShiftRuleOf(std::uint8_t key) {
  switch (key) {
    case 'S':
    case 'P':
    case 'Z':
    case 'H':
      return ShiftRule::kSplitBack;
    case kKeyEnter:
    case kKeyEsc:
    case kKeyLeft:
    case '4':
    case kKeyRight:
    case '6':
      return ShiftRule::kKeep;
    default:
      return ShiftRule::kMenuBack;
  }
}

void EndShiftFor(std::uint8_t key) {
  switch (ShiftRuleOf(key)) {
    case ShiftRule::kSplitBack:
      if (SidewaysShifted) {
        SidewaysShifted = false;
        SetSplitLine(SplitLine);
      }
      return;
    case ShiftRule::kMenuBack:
      if (SidewaysShifted) ShowViewMenu();
      return;
    case ShiftRule::kKeep:
      return;
  }
}

// The digits are the numeric keypad's arrows with NumLock on; the grey
// cursor keys give the extended codes.
void ActOnKey(Viewer& v, std::uint8_t key) {
  switch (key) {
    case kKeyEnter:
    case kKeyEsc:
      v.done = true;
      return;
    case 'S':
      return Save(v);
    case 'P':
      PaletteEditor(CurrentPalette);
      return ShowViewMenu();
    case 'Z':
      return Zoom(v);
    case 'L':
      return FlipLeftRight();
    case 'U':
      return FlipUpDown();
    case 'H':
      return HardCopyOfPicture(v);
    case kKeyHome:
    case '7':
      v.origin_y = ImageTop;
      return ShowOrigin(v);
    case kKeyEnd:
    case '1':
      v.origin_y = MaxOriginY;
      return ShowOrigin(v);
    case kKeyUp:
    case '8':
      return ScrollUp(v);
    case kKeyDown:
    case '2':
      return ScrollDown(v);
    case kKeyLeft:
    case '4':
      return ShiftLeft(v);
    case kKeyRight:
    case '6':
      return ShiftRight(v);
    default:
      return;
  }
}

}  // namespace

std::uint16_t ImageViewer(std::string_view file_name, std::uint8_t format) {
  Viewer v;
  v.file_name = std::string(file_name.substr(0, kMaxFileName));
  v.format = format;
  v.max_x = graph::GetMaxX();
  v.origin_x = ImageLeft;
  v.origin_y = ImageTop;
  SetDisplayOrigin(ImageLeft, ImageTop);
  SetSplitLine(SplitLine);

  // A picture read from a file fills the page from ImageTop downwards, and
  // the savers must take it from there.
  const bool down_to_up = TheReceiverParams.DownToUp;
  const std::uint8_t flags = KeyboardFlags();
  TheReceiverParams.DownToUp = false;

  // A picture that could not be read is not shown as if it were: the
  // viewer ends at once with the load's result, and nothing can be saved.
  ViewerLoadResult = LoadImageFile(v.format, v.file_name, kApplyPalette, CurrentPalette);
  if (ViewerLoadResult != 0) v.done = true;
  if (!v.done) ShowViewMenu();
  while (!v.done) {
    SetNumLock();
    const std::uint8_t key = UpperKey(ReadKeyCode());
    if (v.save_note_shown) {
      ShowViewMenu();
      v.save_note_shown = false;
    }
    EndShiftFor(key);
    ActOnKey(v, key);
  }

  TheReceiverParams.DownToUp = down_to_up;
  PutKeyboardFlags(flags);
  return ViewerLoadResult != 0 ? ViewerLoadResult : v.result;
}

bool PaletteEquals(const RgbPalette& a, const RgbPalette& b) {
  for (std::size_t i = 0; static_cast<int>(i) <= MaxColour && i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::string SaveNameFromPath(std::string_view path) {
  const dos::PathParts parts = dos::FSplit(path);
  return parts.dir + parts.name;
}

}  // namespace orvex
