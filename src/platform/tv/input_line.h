// An input line: one line of editable text of at most `max_len` characters,
// scrolled sideways when longer than the view (◄ and ► show there is more).
// Keys: Left, Right, Home, End (with Shift they extend the selection),
// Backspace, Del, Ins (insert / overwrite), Ctrl-Y (clear); printable
// characters are typed, replacing the selection. Gaining the focus selects
// the whole text, so typing replaces it. A click places the cursor, a drag
// selects, a double click selects all.
//
// The data is a length byte and `max_len` characters (DataSize max_len + 1).
#pragma once

#include <string>
#include <string_view>

#include "platform/tv/view.h"

namespace orvex::tv {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int max_len);

  void Draw() override;
  void HandleEvent(Event& event) override;
  std::size_t DataSize() override;
  void GetData(std::span<std::byte> rec) override;
  void SetData(std::span<const std::byte> rec) override;
  void SetState(std::uint16_t flags, bool enable) override;
  Palette GetPalette() const override;

  // Selects all of the text (cursor at its end), or nothing.
  void SelectAll(bool enable);
  // Replaces the text (cut to max_len), all of it selected.
  void SetText(std::string_view text);

  std::string data;
  const int max_len;

 protected:
  int cur_pos = 0;
  int first_pos = 0;
  int sel_start = 0;
  int sel_end = 0;

 private:
  int Length() const { return static_cast<int>(data.size()); }
  int MouseColumn(const Event& event) const;
  void DeleteSelection();
  void AdjustFirstPos();
  bool EditKey(const Event& event);
};

}  // namespace orvex::tv
