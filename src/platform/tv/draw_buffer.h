// A line of cells that a view builds before writing it (WriteLine).
// Texts with "~" toggle between two attributes: the low byte of the pair
// for normal text, the high byte for the hot key between the tildes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/tv/cell.h"

namespace orvex::tv {

// Two attributes in one word: normal text in the low byte, highlight (the
// hot key) in the high byte.
using AttrPair = std::uint16_t;

class DrawBuffer {
 public:
  // The widest line a view can draw; wider terminals show blanks beyond.
  static constexpr int kMaxWidth = 1024;

  // `count` copies of a character from column `indent`; a character of 0
  // keeps the cells' characters, an attribute of 0 their attributes.
  void MoveChar(int indent, std::uint8_t c, Attr attr, int count);
  // The characters of `text` from `indent`, at most `max_width` of them.
  // Returns the number of cells written.
  int MoveStr(int indent, std::string_view text, Attr attr, int max_width = kMaxWidth);
  // As MoveStr, with "~" switching between the pair's two attributes
  // (tilde_text.h); the tildes take no cell.
  int MoveCStr(int indent, std::string_view text, AttrPair attrs, int max_width = kMaxWidth);
  void PutChar(int indent, std::uint8_t c);

  const Cell* data() const { return cells_.data(); }
  Cell& operator[](int i) { return cells_[static_cast<std::size_t>(i)]; }
  const Cell& operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Cell, kMaxWidth> cells_{};
};

// The length of a text as drawn: without its tildes.
int CStrLen(std::string_view text);

}  // namespace orvex::tv
