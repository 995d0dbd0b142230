// The station's status line: the keys of the help context in focus (Alt-X,
// F4 and F10 on the main screen, Alt-X in the menus, Esc in the clock and
// settings dialogs, Ins and Del in the schedule, Enter on an OK button and
// Esc on a Cancel button) and a hint for every context that has one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tv/geometry.h"
#include "platform/tv/status_line.h"

namespace orvex {

class HintStatusLine : public tv::StatusLine {
 public:
  using StatusLine::StatusLine;
  std::string Hint(tv::HelpCtx context) override;
};

// The hint of a help context; empty for a context without one.
std::string_view HintText(tv::HelpCtx context);
// The key definitions, by help-context ranges tried in order.
std::vector<tv::StatusDef> FaxStatusDefs();
// The status line over the bottom row of `extent` (the application's).
std::unique_ptr<tv::StatusLine> MakeHintStatusLine(tv::Rect extent);

}  // namespace orvex
