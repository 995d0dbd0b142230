// The menu tree: the menu bar's titles, each with its drop-down items. An
// item has a name with its "~x~" hot key, a command, a shortcut key code with
// the key text shown at its right ("Alt-X"), and a help context for the
// status line; a nameless item is a separator line.
//
//   std::vector<tv::MenuItem>{
//       tv::MenuItem::SubMenu("~F~ile", 1001,
//           {tv::MenuItem::Item("D~e~lete file...", cmDeleteFile, tv::kbNoKey, 1011),
//            tv::MenuItem::Separator(),
//            tv::MenuItem::Item("E~x~it", tv::cmQuit, tv::kbAltX, 1014, "Alt-X")})}
#pragma once

#include <string>
#include <vector>

#include "platform/tv/commands.h"
#include "platform/tv/keys.h"

namespace orvex::tv {

struct MenuItem {
  std::string name;
  Command command = 0;
  KeyCode key_code = kbNoKey;
  HelpCtx help_ctx = hcNoContext;
  std::string param;
  std::vector<MenuItem> sub_menu;
  bool disabled = false;

  static MenuItem Item(std::string name, Command command, KeyCode key_code = kbNoKey,
                       HelpCtx help_ctx = hcNoContext, std::string param = {});
  static MenuItem SubMenu(std::string name, HelpCtx help_ctx, std::vector<MenuItem> items);
  static MenuItem Separator();
  bool IsSeparator() const { return name.empty(); }
};

// The enabled item, anywhere in `items` and their drop-downs, whose
// shortcut is `key`; nullptr when none is.
const MenuItem* FindShortcut(const std::vector<MenuItem>& items, KeyCode key);

}  // namespace orvex::tv
