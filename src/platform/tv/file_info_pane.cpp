/*
 * Shows two rows about a file list: its directory with the wildcard, and its focused entry. The
 * pane knows no list until a cmFileFocused broadcast names one as its source; it keeps that
 * pointer without owning it, and redraws. Draw asks the list afresh for its path and, through
 * EntryText, for the focused entry, so no entry data is held here.
 */
#include "platform/tv/file_info_pane.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/tv/file_list.h"

namespace orvex::tv {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kFirstDosYear = 1980;

}  // namespace

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {
  event_mask |= evBroadcast;
}

std::string FileInfoPane::EntryText() const {
  const dos::FoundFile* entry = list_ != nullptr ? list_->FocusedEntry() : nullptr;
  if (entry == nullptr) return {};
  // The upper word is a DOS date, the lower one a DOS time. Date 0x5A21 gives day 1, month 1 and
  // year 45 + 1980 = 2025; the low five bits of the time, its seconds, are not shown.
  const std::uint32_t date = entry->time >> 16;
  const std::uint32_t time = entry->time & 0xFFFF;
  const unsigned day = date & 0x1F;
  const unsigned month = (date >> 5) & 0x0F;
  const unsigned year = (date >> 9) + kFirstDosYear;
  const unsigned hour = time >> 11;
  const unsigned minute = (time >> 5) & 0x3F;
  const std::string bytes = entry->directory ? "Directory" : std::to_string(entry->size);
  std::array<char, 64> details{};
  // An entry without a date (time 0: none could be had) shows none.
  if (month >= 1 && month <= 12 && day >= 1) {
    std::snprintf(details.data(), details.size(), "%10s  %s %02u, %4u  %02u:%02u", bytes.c_str(),
                  kMonths[month - 1], day, year, hour, minute);
  } else {
    std::snprintf(details.data(), details.size(), "%10s", bytes.c_str());
  }
  // The name at the left, the details at the right of the row.
  const std::string right = details.data();
  const auto width = static_cast<std::size_t>(std::max(size.x - 2, 0));
  std::string name = entry->directory ? entry->name + "/" : entry->name;
  // With size.x at 40 the width is 38; dated details normally take 31, which leaves 6 for the name
  // and at least one blank between. When the details fill the row the name is dropped, and Draw
  // cuts what is too long.
  const std::size_t room = width > right.size() + 1 ? width - right.size() - 1 : 0;
  if (name.size() > room) name.resize(room);
  return name +
         std::string(width - name.size() - std::min(right.size(), width - name.size()), ' ') +
         right;
}

void FileInfoPane::Draw() {
  const Attr color = MapColor(1);
  DrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.MoveChar(0, ' ', color, size.x);
    if (y == 0 && list_ != nullptr) {
      const std::string listed = list_->directory() + list_->wild_card();
      // A long directory keeps its end, where the name is.
      const std::size_t room = static_cast<std::size_t>(std::max(size.x - 2, 0));
      b.MoveStr(1, listed.size() > room ? listed.substr(listed.size() - room) : listed, color);
    } else if (y == 1) {
      b.MoveStr(1, EntryText(), color, size.x - 2);
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

void FileInfoPane::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evBroadcast && event.message.command == cmFileFocused) {
    // A source that is null or no FileList gives null here, and both rows go blank. The event is
    // not cleared, so other views get the broadcast too.
    list_ = dynamic_cast<const FileList*>(event.message.source);
    DrawView();
  }
}

Palette FileInfoPane::GetPalette() const {
  return palettes::InfoPane();
}

}  // namespace orvex::tv
