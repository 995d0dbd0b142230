/*
 * Runs the title row and, through it, the whole menu. HandleEvent turns a click, an Alt key or
 * cmMenu into a call of Open, which has the owner run Execute modally. Execute alternates between
 * reading events for the bar and running a MenuBox, whose exit() decides the next step. The title
 * index and the drop-down flag carry the state from one pass to the next. A chosen command travels
 * back through ExecView to Open, which posts it as an event.
 */
#include "platform/tv/menu_bar.h"

#include <cctype>
#include <memory>

#include "platform/tv/group.h"
#include "platform/tv/menu_box.h"
#include "platform/tv/program.h"

namespace orvex::tv {
namespace {

// Titles start one column in and are drawn with a blank on either side.
constexpr int kFirstTitleX = 1;
constexpr int kTitlePadding = 2;

int TitleWidth(const MenuItem& title) {
  return CStrLen(title.name) + kTitlePadding;
}

}  // namespace

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menu)
    : View(bounds), menu_(std::move(menu)) {
  options |= ofPreProcess;
  grow_mode = gfGrowHiX;
}

// Adds up the widths of the titles before `index`: with widths 6 and 7 the titles start at columns
// 1 and 7, and TitleX(2) gives 14, the column after the last one.
int MenuBar::TitleX(int index) const {
  int x = kFirstTitleX;
  for (int i = 0; i < index && i < static_cast<int>(menu_.size()); ++i)
    x += TitleWidth(menu_[static_cast<std::size_t>(i)]);
  return x;
}

int MenuBar::TitleAt(int x) const {
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
    const int left = TitleX(i);
    if (x >= left && x < left + TitleWidth(menu_[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

int MenuBar::TitleFor(char hot) const {
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(hot)));
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i)
    if (upper != 0 && HotKey(menu_[static_cast<std::size_t>(i)].name) == upper) return i;
  return -1;
}

void MenuBar::Draw() {
  const AttrPair normal = GetColor(0x0301);
  const AttrPair selected = GetColor(0x0604);
  DrawBuffer b;
  b.MoveChar(0, ' ', static_cast<Attr>(normal & 0xFF), size.x);
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
    const MenuItem& title = menu_[static_cast<std::size_t>(i)];
    const AttrPair color = active_ && i == current_ ? selected : normal;
    const int x = TitleX(i);
    b.MoveChar(x, ' ', static_cast<Attr>(color & 0xFF), TitleWidth(title));
    b.MoveCStr(x + 1, title.name, color);
  }
  WriteLine(0, 0, size.x, 1, b);
}

// Returns when the menu has ended. Execute indexes the menu with current_ unchecked, so an empty
// menu is refused and an index out of range becomes 0 here. The command is posted rather than
// acted on, so it is handled after the menu has closed.
void MenuBar::Open(int title, bool drop_down) {
  if (owner() == nullptr || menu_.empty()) return;
  current_ = title >= 0 && title < static_cast<int>(menu_.size()) ? title : 0;
  drop_down_ = drop_down;
  const Command chosen = owner()->ExecView(*this);
  if (chosen != 0) PutEvent(Event::CommandEvent(chosen, this));
}

void MenuBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      if (MouseInView(event.mouse.where)) {
        const int title = TitleAt(MakeLocal(event.mouse.where).x);
        if (title >= 0) Open(title, true);
        ClearEvent(event);
      }
      break;
    case evKeyDown: {
      if (const int title = TitleFor(GetAltChar(event.keyDown.keyCode)); title >= 0) {
        Open(title, true);
        ClearEvent(event);
      } else if (const MenuItem* item = FindShortcut(menu_, event.keyDown.keyCode)) {
        // The event is rewritten, not cleared, so it goes on from here as the item's command.
        event = Event::CommandEvent(item->command, this);
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) {
        // current_ outlasts a closed menu, so cmMenu comes back to the title used last; it is -1
        // before the first use.
        Open(current_ >= 0 ? current_ : 0, false);
        ClearEvent(event);
      }
      break;
    default:
      break;
  }
}

// Puts the box's corner in the row below the bar at the title's column. The bar's origin is added
// because the owner, not the bar, runs the box.
Rect MenuBar::DropDownBounds(int title) const {
  const int screen_width = owner() != nullptr ? owner()->size.x : size.x;
  return MenuBox::BoundsFor(menu_[static_cast<std::size_t>(title)].sub_menu,
                            {origin.x + TitleX(title), origin.y + size.y}, screen_width);
}

void MenuBar::Move(int step) {
  const auto n = static_cast<int>(menu_.size());
  // % keeps the sign in C++, hence the added n: from title 0 of 5, a step of -1 gives -1, then 4.
  // The menu must not be empty.
  current_ = ((current_ + step) % n + n) % n;
  DrawView();
}

// A key while only the bar is active; true when the menu is to end.
bool MenuBar::BarKey(const Event& event, Command& result) {
  const KeyCode key = event.keyDown.keyCode;
  switch (key) {
    case kbLeft:
      Move(-1);
      return false;
    case kbRight:
      Move(1);
      return false;
    case kbDown:
    case kbEnter: {
      const MenuItem& title = menu_[static_cast<std::size_t>(current_)];
      // A title without a drop-down acts as an item on Enter. Down on such a title only sets
      // drop_down_, which Execute clears again on its next pass.
      if (title.sub_menu.empty() && !title.disabled && key == kbEnter) {
        result = title.command;
        return true;
      }
      drop_down_ = true;
      return false;
    }
    case kbEsc:
      return true;
    default:
      break;
  }
  // While the bar is active, a plain letter opens a title just as Alt + the letter does.
  const char hot =
      GetAltChar(key) != 0 ? GetAltChar(key) : static_cast<char>(event.keyDown.charCode());
  if (const int title = TitleFor(hot); title >= 0) {
    current_ = title;
    drop_down_ = true;
    return false;
  }
  if (const MenuItem* item = FindShortcut(menu_, key)) {
    result = item->command;
    return true;
  }
  return false;
}

Command MenuBar::Execute() {
  active_ = true;
  DrawView();
  Command result = 0;
  bool done = false;
  while (!done && !ProgramEnding()) {
    const MenuItem& title = menu_[static_cast<std::size_t>(current_)];
    if (drop_down_ && !title.sub_menu.empty() && owner() != nullptr) {
      // The box keeps a reference to this title's items, so menu_ must not change while it runs.
      auto box = std::make_unique<MenuBox>(DropDownBounds(current_), title.sub_menu, *this);
      owner()->ExecView(box);
      switch (box->exit()) {
        case MenuExit::kCommand:
          result = box->command();
          done = true;
          break;
        case MenuExit::kClose:
          drop_down_ = false;
          break;
        case MenuExit::kLeft:
          // drop_down_ stays set, so the neighbouring title's box opens on the next pass.
          Move(-1);
          break;
        case MenuExit::kRight:
          Move(1);
          break;
        case MenuExit::kSwitch:
          current_ = box->switch_to();
          break;
        case MenuExit::kCloseAll:
          done = true;
          break;
        case MenuExit::kForward:
          // The event goes back to be handled once the menu has closed. The result stays 0, so
          // Open adds no command of its own.
          PutEvent(box->forwarded());
          done = true;
          break;
      }
      DrawView();
      continue;
    }
    // Reached with the flag set when the title has no items; without this reset, moving on to
    // another title would drop its box down unasked.
    drop_down_ = false;
    Event event;
    GetEvent(event);
    if (event.what == evKeyDown) {
      done = BarKey(event, result);
    } else if (event.what == evMouseDown) {
      const int at = MouseInView(event.mouse.where) ? TitleAt(MakeLocal(event.mouse.where).x) : -1;
      if (at >= 0) {
        current_ = at;
        drop_down_ = true;
      } else {
        // A click beside the titles ends the menu and is used up by that.
        done = true;
      }
    } else if (event.what == evCommand) {
      PutEvent(event);
      done = true;
    }
  }
  active_ = false;
  drop_down_ = false;
  DrawView();
  return result;
}

HelpCtx MenuBar::GetHelpCtx() {
  if (active_ && current_ >= 0 && current_ < static_cast<int>(menu_.size()))
    return menu_[static_cast<std::size_t>(current_)].help_ctx;
  return help_ctx;
}

Palette MenuBar::GetPalette() const {
  return palettes::Menu();
}

}  // namespace orvex::tv
