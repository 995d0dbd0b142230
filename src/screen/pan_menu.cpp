#include "screen/pan_menu.h"

#include "platform/graph/graph.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr int kPanStepsPerKey = 8;
constexpr std::uint8_t kKeySave = 'S';
constexpr std::uint8_t kKeyUndo = 'U';

struct PanState {
  std::uint16_t entry_offset = 0;
  std::uint16_t n = 0;  // the shift on show
  std::uint16_t y = 0;  // the origin row, fixed for the whole pan
  bool split_on = true;
};

// A shift other than 0 would move the key-menu line too, so it is hidden
// while the operator shifts and comes back with the keys that end or undo.
void FollowSplit(PanState& pan, std::uint8_t key) {
  if ((key == kKeyLeft || key == kKeyRight) && pan.split_on) {
    SetSplitLine(kSplitOff);
    pan.split_on = false;
  } else if (key == kKeyEsc || key == kKeyUndo || key == kKeyF4 || key == kKeyF10) {
    SetSplitLine(SplitLine);
    pan.split_on = true;
  }
}

void Shift(PanState& pan, int direction) {
  const auto rightmost = static_cast<std::uint16_t>(graph::GetMaxX() + 1);  // 640
  for (int i = 0; i < kPanStepsPerKey; ++i) {
    if (direction > 0 && pan.n < rightmost) ++pan.n;
    if (direction < 0 && pan.n > ImageLeft) --pan.n;
    SetDisplayOrigin(pan.n, pan.y);
  }
}

}  // namespace

std::uint16_t PanOriginRow() {
  if (!TheReceiverParams.DownToUp) return ImageTop;
  const auto screen_rows = static_cast<std::uint16_t>(graph::GetMaxY() + 1 - MaxOriginY);
  if (ImageLines > screen_rows)
    return static_cast<std::uint16_t>(graph::GetMaxY() + 1 - ImageLines);
  return MaxOriginY;
}

std::uint8_t PanMenu(std::uint16_t& offset, std::string_view note) {
  PanState pan;
  pan.entry_offset = offset;
  pan.n = offset;
  pan.y = PanOriginRow();
  SetDisplayOrigin(pan.n, pan.y);
  DrawKeyMenu(0, 0, note.empty() ? std::string_view(kPanMenuText) : note);
  bool note_shown = !note.empty();

  std::uint8_t key = 0;
  bool done = false;
  while (!done) {
    key = UpperKey(ReadKeyCode());
    if (note_shown) {
      DrawKeyMenu(0, 0, kPanMenuText);
      note_shown = false;
    }
    FollowSplit(pan, key);
    switch (key) {
      case kKeySave:
      case kKeyEsc:
      case kKeyF4:
        done = true;
        break;
      case kKeyUndo:
        pan.n = pan.entry_offset;
        SetDisplayOrigin(pan.n, pan.y);
        break;
      case kKeyLeft:
        Shift(pan, +1);
        break;
      case kKeyRight:
        Shift(pan, -1);
        break;
      default:  // F10 only brings the menu line back, done above
        break;
    }
  }
  offset = pan.n;
  return key;
}

}  // namespace orvex
