// "Set schedule": the list of reception times with Insert and Delete. The
// dialog edits the schedule in place, so every change is made at once and
// there is no Cancel: Esc and the close icon end it as OK does.
#pragma once

#include <string>

#include "app/shell/schedule.h"
#include "platform/tv/dialog.h"
#include "platform/tv/list_box.h"
#include "platform/tv/program.h"

namespace orvex {

// One column of entry rows, read by index from its dialog's schedule.
class ScheduleListBox : public tv::ListBox {
 public:
  using ListBox::ListBox;
  std::string GetText(int item, int max_chars) override;
};

class ScheduleDialog : public tv::Dialog {
 public:
  explicit ScheduleDialog(Schedule& schedule);

  // The dialog's handling first; then Insert (130) and Delete (131).
  void HandleEvent(tv::Event& event) override;

  // Asks for a time and date ("Insert") and adds the entry.
  void InsertEntry();
  // Removes the focused entry; nothing on an empty list.
  void DeleteEntry();
  // Adds `entry` (nothing for a time already there) and focuses its row.
  void AddEntry(const ScheduleEntry& entry);

  ScheduleListBox* list_box = nullptr;
  Schedule& schedule;
};

// Command 110: the schedule dialog, run modally on the desktop.
void SetScheduleCommand(tv::Program& app, Schedule& schedule);

}  // namespace orvex
