/*
 * Edits the schedule in place: the button commands reach HandleEvent, which changes the schedule
 * and then brings the list box back into step with it. Rows are not kept as text here; the list
 * box asks GetText for one, and that reads the entry from the schedule through the owning dialog.
 * After a change the list's range has to be set to the new count before a row is focused or drawn.
 */
#include "app/dialogs/schedule_dialog.h"

#include <memory>

#include "app/dialogs/schedule_insert_dialog.h"
#include "app/shell/command_numbers.h"
#include "platform/tv/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/label.h"
#include "platform/tv/program.h"
#include "platform/tv/scroll_bar.h"
#include "platform/tv/tv_state.h"

namespace orvex {
namespace {

const tv::Rect kBounds(20, 3, 60, 18);
constexpr int kOneColumn = 1;

}  // namespace

std::string ScheduleListBox::GetText(int item, int max_chars) {
  const auto* dialog = dynamic_cast<const ScheduleDialog*>(owner());
  // The schedule is reached only through the owner, so without a ScheduleDialog around it, or for
  // a row outside the entries, the text is empty.
  if (dialog == nullptr || item < 0 || static_cast<std::size_t>(item) >= dialog->schedule.Count())
    return {};
  std::string text = ScheduleEntryText(dialog->schedule.At(static_cast<std::size_t>(item)));
  // A negative max_chars sets no limit; with 5, a longer text keeps its first five characters.
  if (max_chars >= 0 && text.size() > static_cast<std::size_t>(max_chars))
    text.resize(static_cast<std::size_t>(max_chars));
  return text;
}

ScheduleDialog::ScheduleDialog(Schedule& edited)
    : Dialog(kBounds, "Set schedule"), schedule(edited) {
  help_ctx = hcSchedule;
  Insert(std::make_unique<tv::Button>(tv::Rect(26, 3, 36, 5), "~I~nsert", cmInsertEntry,
                                      tv::bfNormal));
  Insert(std::make_unique<tv::Button>(tv::Rect(26, 6, 36, 8), "~D~elete", cmDeleteEntry,
                                      tv::bfNormal));
  Insert(std::make_unique<tv::Button>(tv::Rect(26, 10, 36, 12), "O~k~", tv::cmOK, tv::bfDefault));
  // The bar comes first because the list box takes a pointer to it, as the label in turn takes the
  // list box.
  auto* bar = Insert(std::make_unique<tv::ScrollBar>(tv::Rect(24, 3, 25, 13)));
  list_box = Insert(std::make_unique<ScheduleListBox>(tv::Rect(2, 3, 24, 13), kOneColumn, bar));
  Insert(std::make_unique<tv::Label>(tv::Rect(2, 2, 25, 3), "~T~ime", list_box));
  list_box->NewList(&schedule);
}

void ScheduleDialog::HandleEvent(tv::Event& event) {
  Dialog::HandleEvent(event);
  if (event.what != tv::evCommand) return;
  switch (event.message.command) {
    case cmDeleteEntry:
      DeleteEntry();
      ClearEvent(event);
      break;
    case cmInsertEntry:
      InsertEntry();
      ClearEvent(event);
      break;
    default:
      break;
  }
}

void ScheduleDialog::DeleteEntry() {
  // The list keeps its focus on an entry as its range shrinks (after the
  // last row goes, on the new last row); a focus beyond the entries removes
  // nothing all the same.
  const int focused = list_box->focused();
  if (focused < 0 || static_cast<std::size_t>(focused) >= schedule.Count()) return;
  schedule.FreeAt(static_cast<std::size_t>(focused));
  // With three entries left of four, a range still at four would offer a last row that GetText
  // leaves empty.
  list_box->SetRange(static_cast<int>(schedule.Count()));
  list_box->DrawView();
}

void ScheduleDialog::InsertEntry() {
  tv::Program* program = tv::Tv().program;
  if (program == nullptr || program->desktop == nullptr) return;
  auto dialog = program->ValidView(std::make_unique<ScheduleInsertDialog>());
  if (!dialog) return;
  // The lines start empty: the dialog's data is read, never set.
  if (program->desktop->ExecView(dialog) != tv::cmOK) return;
  TimeDateRecord record;
  dialog->GetData(std::as_writable_bytes(std::span(&record, 1)));
  // The record has the time first and the year last, the entry the year first: 14:30 on 5-3-1994
  // goes in as {1994, 3, 5, 14, 30, 0}.
  AddEntry(
      MakeScheduleEntry({record.year, record.month, record.day, record.hour, record.minute, 0}));
}

void ScheduleDialog::AddEntry(const ScheduleEntry& entry) {
  schedule.Insert(std::make_unique<ScheduleEntry>(entry));
  list_box->SetRange(static_cast<int>(schedule.Count()));
  // Looked up by value, as the insertion does not tell which row the entry got.
  if (const auto index = schedule.IndexOf(entry)) list_box->FocusItem(static_cast<int>(*index));
  list_box->DrawView();
}

void SetScheduleCommand(tv::Program& app, Schedule& schedule) {
  auto dialog = app.ValidView(std::make_unique<ScheduleDialog>(schedule));
  if (!dialog) return;
  app.desktop->ExecView(dialog);
}

}  // namespace orvex
