// The menu bar: the titles in the top row. Alt + a title's hot key, a click
// on a title, or cmMenu (F10 in the status line) opens it; Left and Right
// move between titles, Down or Enter drops the title's items down, Esc
// closes. A shortcut key (F4) sends its item's command whether a menu is
// open or not. While a menu is open the status line follows the help
// context of the item under the cursor (the title's on the bar itself).
#pragma once

#include <vector>

#include "platform/tv/menu.h"
#include "platform/tv/view.h"

namespace orvex::tv {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<MenuItem> menu);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Command Execute() override;
  HelpCtx GetHelpCtx() override;
  Palette GetPalette() const override;

  const std::vector<MenuItem>& menu() const { return menu_; }
  int current() const { return current_; }
  // The title under column `x` of the bar, the title with hot key `hot`;
  // -1 for none.
  int TitleAt(int x) const;
  int TitleFor(char hot) const;
  // The column where title `index` starts.
  int TitleX(int index) const;

 private:
  void Open(int title, bool drop_down);
  Rect DropDownBounds(int title) const;
  void Move(int step);
  bool BarKey(const Event& event, Command& result);

  std::vector<MenuItem> menu_;
  int current_ = -1;
  bool drop_down_ = false;
  bool active_ = false;
};

}  // namespace orvex::tv
