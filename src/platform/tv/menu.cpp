/*
 * Builds menu entries as plain values and searches a menu tree, depth first, for a shortcut key.
 */
#include "platform/tv/menu.h"

namespace orvex::tv {

MenuItem MenuItem::Item(std::string name, Command command, KeyCode key_code, HelpCtx help_ctx,
                        std::string param) {
  MenuItem item;
  item.name = std::move(name);
  item.command = command;
  item.key_code = key_code;
  item.help_ctx = help_ctx;
  item.param = std::move(param);
  return item;
}

MenuItem MenuItem::SubMenu(std::string name, HelpCtx help_ctx, std::vector<MenuItem> items) {
  MenuItem item;
  item.name = std::move(name);
  item.help_ctx = help_ctx;
  item.sub_menu = std::move(items);
  return item;
}

MenuItem MenuItem::Separator() {
  return MenuItem{};
}

// A disabled title hides its whole drop-down from the search. The result points into `items`, so
// it is valid only while that tree is unchanged.
const MenuItem* FindShortcut(const std::vector<MenuItem>& items, KeyCode key) {
  // Items without a shortcut hold kbNoKey and would otherwise match here.
  if (key == kbNoKey) return nullptr;
  for (const MenuItem& item : items) {
    if (item.disabled || item.IsSeparator()) continue;
    if (item.sub_menu.empty() && item.key_code == key) return &item;
    if (const MenuItem* inner = FindShortcut(item.sub_menu, key)) return inner;
  }
  return nullptr;
}

}  // namespace orvex::tv
