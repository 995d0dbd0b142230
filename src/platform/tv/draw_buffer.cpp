/*
 * Fills one row of cells with repeated characters, plain text or text holding tilde-marked hot
 * keys. Columns are checked one by one, so a text may start left of the row or run past its end,
 * and the part inside still lands in place. MoveCStr hands each run to MoveStr and advances by the
 * count it returns.
 */
#include "platform/tv/draw_buffer.h"

#include "platform/text/tilde_text.h"

namespace orvex::tv {
namespace {

bool InLine(int indent) {
  return indent >= 0 && indent < DrawBuffer::kMaxWidth;
}

}  // namespace

void DrawBuffer::MoveChar(int indent, std::uint8_t c, Attr attr, int count) {
  for (int i = indent; i < indent + count; ++i) {
    if (!InLine(i)) continue;
    if (c != 0) (*this)[i].ch = c;
    if (attr != 0) (*this)[i].attr = attr;
  }
}

int DrawBuffer::MoveStr(int indent, std::string_view text, Attr attr, int max_width) {
  int written = 0;
  for (const char c : text) {
    if (written >= max_width) break;
    const int i = indent + written;
    // A column outside the row still counts: "abcd" at -2 puts c and d in columns 0 and 1 and
    // returns 4.
    if (InLine(i)) (*this)[i] = Cell{static_cast<std::uint8_t>(c), attr};
    ++written;
  }
  return written;
}

int DrawBuffer::MoveCStr(int indent, std::string_view text, AttrPair attrs, int max_width) {
  // A pair of 0x2F20 draws normal text in 0x20 and the hot key in 0x2F.
  const auto normal = static_cast<Attr>(attrs & 0xFF);
  const auto highlight = static_cast<Attr>(attrs >> 8);
  int written = 0;
  for (const text::TildeRun& run : text::TildeRuns(text)) {
    const int n = MoveStr(indent + written, run.text, run.highlight ? highlight : normal,
                          max_width - written);
    written += n;
  }
  return written;
}

void DrawBuffer::PutChar(int indent, std::uint8_t c) {
  if (InLine(indent)) (*this)[indent].ch = c;
}

int CStrLen(std::string_view text) {
  int length = 0;
  for (const text::TildeRun& run : text::TildeRuns(text))
    length += static_cast<int>(run.text.size());
  return length;
}

}  // namespace orvex::tv
