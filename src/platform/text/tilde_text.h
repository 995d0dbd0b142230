// Texts with hot keys, as the station writes its menus: each "~" switches
// the highlight (off at the start) and is not shown; the character after a
// "~" is shown whatever it is, so "~~" shows one "~", and a "~" that ends the
// text ends it. The graphics screens' key-menu lines draw their texts this
// way, and so can the text framework's hot-key labels.
#pragma once

#include <string_view>
#include <vector>

namespace orvex::text {

struct TildeRun {
  std::string_view text;  // the characters shown, in one colour; may be empty
  bool highlight = false;
};

// The runs of `text` in order: the one before the first "~", then one after
// each "~" (empty only for a "~" that ends the text).
std::vector<TildeRun> TildeRuns(std::string_view text);

}  // namespace orvex::text
