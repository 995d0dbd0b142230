// History lists: the texts typed into input lines, kept by list number for
// the whole run (one list can serve several dialogs), the most recent first.
// A History view sits at the right of its input line as "▐↓▌": a click on
// it, or Down while the line has the focus, opens the list under the line;
// the text chosen replaces the line's. The line's text is recorded when a
// button of the dialog is pressed and when the line loses the focus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tv/view.h"

namespace orvex::tv {

class InputLine;

using HistoryId = std::uint8_t;

// Each list keeps this many texts; older ones are forgotten.
inline constexpr std::size_t kHistoryLength = 20;

// Records `text` (not an empty one) as the most recent of list `id`; an equal
// earlier entry moves up.
void HistoryAdd(HistoryId id, std::string_view text);
std::size_t HistoryCount(HistoryId id);
// Entry `index` of list `id`, 0 the most recent; empty beyond the end.
std::string HistoryStr(HistoryId id, std::size_t index);

class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, HistoryId id);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  HistoryId id() const { return id_; }

 private:
  void Open();

  InputLine* link_;
  HistoryId id_;
};

}  // namespace orvex::tv
