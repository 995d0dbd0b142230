/*
 * Edits one line of text held in `data`, with a cursor, a selection and a sideways scroll position
 * that are all indexes into it. Keys go through EditKey and mouse presses through MouseColumn;
 * both change the indexes, after which AdjustFirstPos brings the cursor back into view and
 * DrawView repaints. The selection is the half-open range from sel_start to sel_end and is empty
 * when the two are equal. Replacing the text from outside, by SetText or SetData, ends in
 * SelectAll, which sets all the indexes anew. Code that writes `data` directly has to bring them
 * back into range itself.
 */
#include "platform/tv/input_line.h"

#include <algorithm>

namespace orvex::tv {
namespace {

// Column 0 and the last column hold the scroll arrows; the text starts in
// column 1.
constexpr int kTextColumn = 1;
// The data's length byte counts at most this many characters.
constexpr int kLongestText = 255;

}  // namespace

// The clamp to 255 lets the length fit the single length byte that GetData writes.
InputLine::InputLine(const Rect& bounds, int max_length)
    : View(bounds), max_len(std::clamp(max_length, 0, kLongestText)) {
  options |= ofSelectable | ofFirstClick;
  state |= sfCursorVis;
}

void InputLine::Draw() {
  const Attr color = MapColor(GetState(sfFocused) ? 2 : 1);
  const Attr arrows = MapColor(4);
  const int room = std::max(size.x - 2, 0);
  DrawBuffer b;
  b.MoveChar(0, ' ', color, size.x);
  // substr throws if it starts beyond the end, so the text is drawn only while first_pos lies
  // inside it.
  if (first_pos < Length())
    b.MoveStr(kTextColumn, std::string_view(data).substr(static_cast<std::size_t>(first_pos)),
              color, room);
  if (first_pos > 0) b.MoveChar(0, glyph::kTriangleLeft, arrows, 1);
  // With a width of 10 there is room for 8 characters: a text of 12 shows the right arrow at
  // first_pos 0 to 3, and at 4 the last character is visible and the arrow goes.
  if (Length() - first_pos > room) b.MoveChar(size.x - 1, glyph::kTriangleRight, arrows, 1);
  if (GetState(sfFocused)) {
    const int left = std::max(sel_start - first_pos, 0);
    const int right = std::min(sel_end - first_pos, room);
    // Character 0 changes the colour of the cells and keeps the text drawn above, so this must
    // come after it.
    if (left < right) b.MoveChar(kTextColumn + left, 0, MapColor(3), right - left);
  }
  WriteLine(0, 0, size.x, size.y, b);
  // The cursor follows the text; the next screen update places it.
  cursor = {cur_pos - first_pos + kTextColumn, 0};
}

// Scrolls just far enough to show the cursor. With room for 8, a cursor at 12 and first_pos 0,
// first_pos becomes 12 - 8 + 1 = 5, which puts the cursor in the last text column.
void InputLine::AdjustFirstPos() {
  const int room = std::max(size.x - 2, 1);
  if (cur_pos < first_pos) first_pos = cur_pos;
  if (cur_pos - first_pos >= room) first_pos = cur_pos - room + 1;
  first_pos = std::clamp(first_pos, 0, std::max(Length(), 0));
}

void InputLine::SelectAll(bool enable) {
  sel_start = 0;
  sel_end = enable ? Length() : 0;
  cur_pos = sel_end;
  // Starting from 0 drops any old scroll; AdjustFirstPos then moves right only if the cursor at
  // the end of a long text needs it.
  first_pos = 0;
  AdjustFirstPos();
  DrawView();
}

void InputLine::SetText(std::string_view text) {
  data = std::string(text.substr(0, static_cast<std::size_t>(max_len)));
  SelectAll(true);
}

void InputLine::DeleteSelection() {
  if (sel_start < sel_end) {
    data.erase(static_cast<std::size_t>(sel_start), static_cast<std::size_t>(sel_end - sel_start));
    cur_pos = sel_start;
  }
  sel_start = sel_end = 0;
}

// The reverse of the cursor placement in Draw: with first_pos 5, a click in column 3 gives index
// 7. Clicks outside the text land on its nearest end.
int InputLine::MouseColumn(const Event& event) const {
  const int x = MakeLocal(event.mouse.where).x - kTextColumn + first_pos;
  return std::clamp(x, 0, Length());
}

// Returns true if the key was used, even when it changed nothing, such as Backspace at the start.
// The caller scrolls and redraws.
bool InputLine::EditKey(const Event& event) {
  const KeyCode key = event.keyDown.keyCode;
  const bool extend = (event.keyDown.shiftState & kbShift) != 0;
  // A selection grows from the end the cursor is not at.
  int anchor = cur_pos;
  // With 2..5 selected and the cursor at 5 the anchor is 2, so Shift-Right gives 2..6; with the
  // cursor at 2 the anchor is 5, and Shift-Left gives 1..5.
  if (sel_start < sel_end) anchor = cur_pos == sel_start ? sel_end : sel_start;
  // -1 marks a key that does not move the cursor, since 0 is a real target.
  int target = -1;
  switch (key) {
    case kbLeft:
      target = std::max(cur_pos - 1, 0);
      break;
    case kbRight:
      target = std::min(cur_pos + 1, Length());
      break;
    case kbHome:
      target = 0;
      break;
    case kbEnd:
      target = Length();
      break;
    default:
      break;
  }
  if (target >= 0) {
    cur_pos = target;
    if (extend) {
      sel_start = std::min(anchor, cur_pos);
      sel_end = std::max(anchor, cur_pos);
    } else {
      sel_start = sel_end = 0;
    }
    return true;
  }
  switch (key) {
    case kbBack:
      if (sel_start < sel_end) {
        DeleteSelection();
      } else if (cur_pos > 0) {
        data.erase(static_cast<std::size_t>(cur_pos - 1), 1);
        --cur_pos;
      }
      return true;
    case kbDel:
      if (sel_start < sel_end) {
        DeleteSelection();
      } else if (cur_pos < Length()) {
        data.erase(static_cast<std::size_t>(cur_pos), 1);
      }
      return true;
    case kbIns:
      SetState(sfCursorIns, !GetState(sfCursorIns));
      return true;
    case kbCtrlY:
      data.clear();
      cur_pos = 0;
      sel_start = sel_end = 0;
      return true;
    default:
      break;
  }
  const std::uint8_t c = event.keyDown.charCode();
  // Keys without a character, and control codes such as Enter and Tab, are refused here so that
  // other views can have them. The unsigned type lets characters above 0x7F through.
  if (c < ' ' || c == 0x7F) return false;
  // The selection goes before the length is tested, so a full line still accepts a character that
  // replaces something. In overwrite mode the erase below makes room in the same way.
  DeleteSelection();
  if (GetState(sfCursorIns) && cur_pos < Length()) data.erase(static_cast<std::size_t>(cur_pos), 1);
  if (Length() < max_len) {
    data.insert(static_cast<std::size_t>(cur_pos), 1, static_cast<char>(c));
    ++cur_pos;
  }
  return true;
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!GetState(sfSelected)) return;
  if (event.what == evMouseDown) {
    if (event.mouse.doubleClick) {
      SelectAll(true);
      ClearEvent(event);
      return;
    }
    // The fixed end of a drag is taken before the loop, because MouseEvent overwrites the event.
    // Dragging left of it swaps the roles of the two ends.
    const int anchor = MouseColumn(event);
    cur_pos = anchor;
    sel_start = sel_end = 0;
    AdjustFirstPos();
    DrawView();
    while (MouseEvent(event, evMouseMove)) {
      cur_pos = MouseColumn(event);
      sel_start = std::min(anchor, cur_pos);
      sel_end = std::max(anchor, cur_pos);
      AdjustFirstPos();
      DrawView();
    }
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    if (!EditKey(event)) return;
    AdjustFirstPos();
    DrawView();
    ClearEvent(event);
  }
}

std::size_t InputLine::DataSize() {
  return static_cast<std::size_t>(max_len) + 1;
}

// A record that is too short is left untouched. With max_len 5, "abc" is written as 3, a, b, c, 0,
// 0; the zero padding keeps old bytes of the record from showing through. The length is limited
// again because `data` is public and may have grown beyond max_len.
void InputLine::GetData(std::span<std::byte> rec) {
  if (rec.size() < DataSize()) return;
  const std::size_t n = std::min(data.size(), static_cast<std::size_t>(max_len));
  rec[0] = static_cast<std::byte>(n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(max_len); ++i)
    rec[i + 1] = i < n ? static_cast<std::byte>(data[i]) : std::byte{0};
}

void InputLine::SetData(std::span<const std::byte> rec) {
  if (rec.size() < DataSize()) return;
  // A length byte beyond the field (a damaged record) is read as the field.
  const std::size_t n =
      std::min(std::to_integer<std::size_t>(rec[0]), static_cast<std::size_t>(max_len));
  data.clear();
  for (std::size_t i = 0; i < n; ++i)
    data.push_back(static_cast<char>(rec[i + 1]));
  SelectAll(true);
}

void InputLine::SetState(std::uint16_t flags, bool enable) {
  View::SetState(flags, enable);
  // Other flags, such as the insert mode toggled by Ins, must not disturb the selection. Losing
  // sfSelected also scrolls the text back to its start.
  if ((flags & sfSelected) != 0) SelectAll(enable);
}

Palette InputLine::GetPalette() const {
  return palettes::InputLine();
}

}  // namespace orvex::tv
