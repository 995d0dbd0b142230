// The drop-down of a menu title, run modally by the menu bar: Up and Down
// (and Home, End) move over the items, Enter or an item's hot key chooses,
// Esc goes back to the bar, Left and Right to the neighbouring title, Alt +
// another title's hot key to that title. How it ended is in exit().
#pragma once

#include <vector>

#include "platform/tv/event.h"
#include "platform/tv/menu.h"
#include "platform/tv/view.h"

namespace orvex::tv {

class MenuBar;

enum class MenuExit { kCommand, kClose, kLeft, kRight, kSwitch, kCloseAll, kForward };

class MenuBox : public View {
 public:
  MenuBox(const Rect& bounds, const std::vector<MenuItem>& items, MenuBar& bar);

  // The bounds of a drop-down for `items` whose top-left corner is `at`,
  // moved left when it would leave a screen `screen_width` wide.
  static Rect BoundsFor(const std::vector<MenuItem>& items, Point at, int screen_width);

  void Draw() override;
  Command Execute() override;
  HelpCtx GetHelpCtx() override;
  Palette GetPalette() const override;

  MenuExit exit() const { return exit_; }
  Command command() const { return command_; }
  int switch_to() const { return switch_to_; }
  // The event that ended the menu and is to be handled after it.
  const Event& forwarded() const { return forwarded_; }
  int current() const { return current_; }

 private:
  bool Selectable(int index) const;
  void Move(int step);
  int ItemAtRow(Point global) const;
  bool Choose(int index);
  bool Key(const Event& event);
  bool Mouse(const Event& event);

  const std::vector<MenuItem>& items_;
  MenuBar& bar_;
  int current_ = -1;
  MenuExit exit_ = MenuExit::kCloseAll;
  Command command_ = 0;
  int switch_to_ = -1;
  Event forwarded_;
};

}  // namespace orvex::tv
