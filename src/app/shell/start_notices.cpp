/*
 * Gathers the start's problems as sentences and shows them in one box sized to its text.
 * StartNotices reads what loading the settings left in the shared state, so it has to run after
 * that. The main flow adds notices of its own to the list before ShowStartNotices gets it.
 */
#include "app/shell/start_notices.h"

#include <algorithm>
#include <cctype>

#include "app/station/station.h"
#include "platform/tv/message_box.h"
#include "platform/tv/program.h"
#include "platform/tv/tv_state.h"
#include "settings/buffer_path.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr int kBoxWidth = 72;
constexpr int kFrameAndButtonRows = 6;  // text from row 2, buttons two rows, the frame
constexpr int kTextMargin = 6;          // the text's inset and the frame
constexpr int kScreenMargin = 2;

// Rows the notices take when wrapped at `width`, a blank row between two.
int RowsOf(const std::vector<std::string>& notices, int width) {
  int rows = 0;
  // The 2 stands for the row that the division rounds away and the blank row after the notice. At
  // width 66, notices of 100 and 30 characters count 3 + 2, less the last blank: 4 rows.
  for (const std::string& notice : notices)
    rows += static_cast<int>(notice.size()) / width + 2;
  return rows - 1;
}

}  // namespace

std::vector<std::string> StartNotices(const std::string& lock_holder) {
  std::vector<std::string> notices;
  if (!lock_holder.empty()) notices.push_back(AnotherStationText(lock_holder) + ".");
  if (!TheSettingsFile.problem.empty()) notices.push_back(TheSettingsFile.problem + ".");
  if (const BufferPlace place = BufferPlaceFor(BufferPathText(TheSettings)); !place.refusal.empty())
    notices.push_back(place.refusal + ".");
  // Each notice ends in a full stop, so there is a first character to raise. The cast matters
  // because toupper is undefined for negative char values.
  for (std::string& notice : notices)
    notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
  return notices;
}

void ShowStartNotices(const std::vector<std::string>& notices) {
  if (notices.empty()) return;
  const tv::Program* program = tv::Tv().program;
  if (program == nullptr || program->desktop == nullptr) return;
  const tv::Point desk = program->desktop->size;
  const int width = std::min(kBoxWidth, desk.x);
  std::string text;
  for (const std::string& notice : notices)
    text += (text.empty() ? "" : "\n\n") + notice;
  // The rows are counted at the width left inside the frame and insets, 66 for a full 72-column
  // box. A long list is held to the desktop's height less the margin, though that limit never
  // drops below the usual message box's height.
  const int height = std::min(RowsOf(notices, width - kTextMargin) + kFrameAndButtonRows,
                              std::max(desk.y - kScreenMargin, tv::kMessageBoxSize.y));
  tv::Rect bounds(0, 0, width, height);
  bounds.Move((desk.x - width) / 2, (desk.y - height) / 2);
  tv::MessageBoxRect(bounds, text, tv::mfWarning | tv::mfOKButton);
}

}  // namespace orvex
