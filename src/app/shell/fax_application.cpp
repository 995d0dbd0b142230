/*
 * Builds the text shell and joins it to the framework's event loop. Create checks the display
 * before constructing anything; the constructor then places the two clock views, HandleEvent
 * passes on commands the framework left over, and Idle keeps the clocks and any countdown moving.
 */
#include "app/shell/fax_application.h"

#include <cstdio>

#include "app/dialogs/wait_dialog.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/command_numbers.h"
#include "app/shell/fax_menu_bar.h"
#include "app/shell/hint_status_line.h"
#include "platform/tv/message_box.h"
#include "screen/display_driver.h"

namespace orvex {
namespace {

// The clock views' widths at the right end of the bottom row; the time lies
// over the right part of the date.
constexpr int kDateViewWidth = 23;
constexpr int kTimeViewWidth = 9;

}  // namespace

std::unique_ptr<FaxApplication> FaxApplication::Create(Station& station, Schedule& schedule) {
  if (DetectDisplay() != 0) {
    std::printf("%.*s\n\n", static_cast<int>(kNoCardText.size()), kNoCardText.data());
    std::fflush(stdout);
    return nullptr;
  }
  return std::make_unique<FaxApplication>(station, schedule);
}

// The two factories are static because the base constructor receives them before the members of
// this class exist.
FaxApplication::FaxApplication(Station& station, Schedule& schedule)
    : Application({.create_status_line = &FaxApplication::InitStatusLine,
                   .create_menu_bar = &FaxApplication::InitMenuBar,
                   .create_desktop = {}}),
      station_(station),
      schedule_(schedule) {
  help_ctx = hcFaxApplication;
  tv::Rect r = GetExtent();
  // On an 80 by 25 screen the date covers columns 57 to 79 of row 24, and the time columns 71 to
  // 79.
  r.a = {r.b.x - kDateViewWidth, r.b.y - 1};
  date_view = Insert(std::make_unique<DateView>(r));
  r.a.x = r.b.x - kTimeViewWidth;
  time_view = Insert(std::make_unique<TimeView>(r));
  // They keep to the right end of the bottom row of a larger terminal.
  date_view->grow_mode = tv::gfGrowAll;
  time_view->grow_mode = tv::gfGrowAll;
  wait_dialog = nullptr;
}

FaxApplication::~FaxApplication() = default;

std::unique_ptr<tv::MenuBar> FaxApplication::InitMenuBar(tv::Rect extent) {
  return MakeFaxMenuBar(extent);
}

std::unique_ptr<tv::StatusLine> FaxApplication::InitStatusLine(tv::Rect extent) {
  return MakeHintStatusLine(extent);
}

void FaxApplication::HandleEvent(tv::Event& event) {
  Application::HandleEvent(event);
  // The type is tested after the framework's turn, so an event it has cleared is not dispatched.
  if (event.what == tv::evCommand && DispatchCommand(*this, event.message.command))
    ClearEvent(event);
}

void FaxApplication::Idle() {
  Application::Idle();
  time_view->Update();
  date_view->Update();
  // Both pointers are tested, as the dialog exists only during a wait and its countdown may not be
  // set.
  if (wait_dialog != nullptr && wait_dialog->countdown != nullptr) wait_dialog->countdown->Update();
}

void FaxApplication::OutOfMemory() {
  tv::MessageBox(
      "\x03"
      "Not enough memory available to complete operation.",
      tv::mfError | tv::mfOKButton);
}

}  // namespace orvex
