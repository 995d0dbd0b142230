#include "screen/view_menu.h"

#include <string_view>

#include "platform/graph/graph.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

// "\x12" and "\x1D" are the up-down and left-right arrows of the PC
// character set. An EGA has neither palette editor nor zoom.
constexpr std::string_view kEgaViewMenu =
    "View Menu : ~CR~ End, ~S~ave, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, ~H~ard Copy.";
constexpr std::string_view kVgaViewMenu =
    "View Menu : ~CR~ End, ~S~ave, ~P~alette, ~Z~oom, ~L~t-Rt, ~U~p-Dwn, ~\x12~ & ~\x1D~ Move, "
    "~H~ard Copy.";

}  // namespace

void ShowViewMenu() {
  if (SidewaysShifted) SetSplitLine(SplitLine);
  SidewaysShifted = false;
  DrawKeyMenu(0, 0, DisplayKind == graph::kEgaDriver ? kEgaViewMenu : kVgaViewMenu);
}

}  // namespace orvex
