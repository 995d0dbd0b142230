/*
 * Remembers the texts of input lines in the lists of Tv().history and lets the user bring one back
 * from a modal window. A mouse press or the Down key leads to Open, which records the line's
 * present text, runs the window in the owner and, if that ends with cmOK, puts the chosen text
 * into the line. Focus and record broadcasts add texts without opening anything. The window and
 * its viewer read entries through HistoryStr when they need them and keep no copy of the list.
 */
#include "platform/tv/history.h"

#include <algorithm>
#include <memory>

#include "platform/tv/group.h"
#include "platform/tv/input_line.h"
#include "platform/tv/list_viewer.h"
#include "platform/tv/scroll_bar.h"
#include "platform/tv/tv_state.h"
#include "platform/tv/window.h"

namespace orvex::tv {
namespace {

// The list opens this many rows below the line (with its frame).
constexpr int kListRows = 7;

// The entries of one list, the most recent first.
class HistoryViewer : public ListViewer {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* item_bar, HistoryId id)
      : ListViewer(bounds, 1, nullptr, item_bar), id_(id) {
    // The count is read once, so entries added while the viewer is open would not extend its
    // range.
    SetRange(static_cast<int>(HistoryCount(id)));
    if (range() > 0) FocusItem(0);
  }
  std::string GetText(int item, int max_chars) override {
    std::string text = HistoryStr(id_, static_cast<std::size_t>(item));
    if (text.size() > static_cast<std::size_t>(max_chars))
      text.resize(static_cast<std::size_t>(max_chars));
    return text;
  }
  void SelectItem(int) override { EndModal(cmOK); }
  void HandleEvent(Event& event) override {
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
      EndModal(cmOK);
      ClearEvent(event);
      return;
    }
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
      EndModal(cmCancel);
      ClearEvent(event);
      return;
    }
    ListViewer::HandleEvent(event);
  }
  Palette GetPalette() const override { return palettes::HistoryViewer(); }

 private:
  HistoryId id_;
};

class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, HistoryId id) : Window(bounds, ""), id_(id) {
    flags = wfClose;
    // One cell on each side is left for the frame, and the scroll bar takes the right frame
    // column: a window of 22 by 9 gives a list of 20 by 7 with the bar in column 21.
    const Rect inner(1, 1, size.x - 1, size.y - 1);
    auto* bar =
        Insert(std::make_unique<ScrollBar>(Rect(inner.b.x, inner.a.y, inner.b.x + 1, inner.b.y)));
    viewer_ = Insert(std::make_unique<HistoryViewer>(inner, bar, id));
  }
  void HandleEvent(Event& event) override {
    // A click outside the list closes it.
    if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
      EndModal(cmCancel);
      ClearEvent(event);
      return;
    }
    // The window and its views go first; a cmCancel they leave uncleared then ends the modal
    // state.
    Window::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmCancel) {
      EndModal(cmCancel);
      ClearEvent(event);
    }
  }
  Palette GetPalette() const override { return palettes::HistoryWindow(); }
  // Gives an empty string for an empty list. Open records the line's text before the window is
  // built, so the list is empty only if the line was empty too.
  std::string Selection() const {
    return viewer_->range() > 0 ? HistoryStr(id_, static_cast<std::size_t>(viewer_->focused()))
                                : std::string();
  }

 private:
  HistoryId id_;
  HistoryViewer* viewer_;
};

}  // namespace

void HistoryAdd(HistoryId id, std::string_view text) {
  if (text.empty()) return;
  // Indexing creates the list on its first use; the readers below use find, so asking about an
  // unused id adds nothing.
  std::vector<std::string>& list = Tv().history[id];
  // Removing equal entries first keeps each text unique: adding "a" to b, a, c leaves b, c and
  // then gives a, b, c. The text must not view an entry of this list, since the entries move
  // before it is copied.
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), std::string(text));
  if (list.size() > kHistoryLength) list.resize(kHistoryLength);
}

std::size_t HistoryCount(HistoryId id) {
  const auto& lists = Tv().history;
  const auto it = lists.find(id);
  return it == lists.end() ? 0 : it->second.size();
}

std::string HistoryStr(HistoryId id, std::size_t index) {
  const auto& lists = Tv().history;
  const auto it = lists.find(id);
  if (it == lists.end() || index >= it->second.size()) return {};
  return it->second[index];
}

History::History(const Rect& bounds, InputLine* link, HistoryId id)
    : View(bounds), link_(link), id_(id) {
  options |= ofPostProcess;
  event_mask |= evBroadcast;
}

void History::Draw() {
  const AttrPair color = GetColor(0x0102);
  DrawBuffer b;
  b.MoveChar(0, glyph::kRightHalf, static_cast<Attr>(color & 0xFF), 1);
  b.MoveChar(1, glyph::kArrowDown, static_cast<Attr>(color >> 8), 1);
  b.MoveChar(2, glyph::kLeftHalf, static_cast<Attr>(color & 0xFF), 1);
  WriteLine(0, 0, size.x, size.y, b);
}

void History::Open() {
  if (link_ == nullptr || owner() == nullptr) return;
  link_->Select();
  HistoryAdd(id_, link_->data);
  // The window is the line's bounds grown by its frame, so the entries start on the line's own row
  // and in its text column. A line at (10,5)-(30,6) gives (9,4)-(31,13), which leaves 7 rows
  // inside; near the owner's edge it is cut smaller.
  Rect r = link_->GetBounds();
  r.a.x -= 1;
  r.b.x += 1;
  r.a.y -= 1;
  r.b.y += kListRows;
  r.Intersect(owner()->GetExtent());
  auto window = std::make_unique<HistoryWindow>(r, id_);
  // The window is still owned here after the modal run, so its selection can be read before it is
  // destroyed.
  if (owner()->ExecView(window) == cmOK) {
    link_->SetText(window->Selection());
    link_->DrawView();
  }
}

void History::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evMouseDown) {
    Open();
    ClearEvent(event);
  } else if (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link_ != nullptr &&
             link_->GetState(sfFocused)) {
    Open();
    ClearEvent(event);
  } else if (event.what == evBroadcast && link_ != nullptr) {
    // The source is compared because every line's loss of focus is broadcast. The event stays
    // uncleared so that other views can act on it too.
    const bool left_line =
        event.message.command == cmReleasedFocus && event.message.source == link_;
    if (left_line || event.message.command == cmRecordHistory) HistoryAdd(id_, link_->data);
  }
}

Palette History::GetPalette() const {
  return palettes::History();
}

}  // namespace orvex::tv
