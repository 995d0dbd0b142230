// The station's menu bar: the ≡, File, Image, Program and Options titles in
// the top row, with their items, shortcuts and help contexts.
#pragma once

#include <memory>
#include <vector>

#include "platform/tv/geometry.h"
#include "platform/tv/menu.h"
#include "platform/tv/menu_bar.h"

namespace orvex {

// The menu tree.
std::vector<tv::MenuItem> FaxMenu();
// The bar over the top row of `extent` (the application's).
std::unique_ptr<tv::MenuBar> MakeFaxMenuBar(tv::Rect extent);

}  // namespace orvex
