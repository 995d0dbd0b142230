/*
 * Breaks a text into paragraphs, wraps each into lines with an indent, and paints as many as the
 * view has rows. Draw lays the text out anew each time, so it follows a change of width or text
 * with nothing cached.
 */
#include "platform/tv/static_text.h"

namespace orvex::tv {
namespace {

bool IsBreak(char c) {
  return c == '\n' || c == '\r';
}

// One paragraph's lines: words wrapped at `width`, a word wider than the
// line cut.
void WrapParagraph(std::string_view paragraph, int width, bool centre, std::vector<TextLine>& out) {
  const auto w = static_cast<std::size_t>(width);
  std::size_t p = 0;
  // The body runs at least once, so an empty paragraph still yields a blank line.
  do {
    std::size_t end = p;
    std::size_t last_fit = p;
    while (end < paragraph.size()) {
      std::size_t word_end = end;
      while (word_end < paragraph.size() && paragraph[word_end] == ' ')
        ++word_end;
      while (word_end < paragraph.size() && paragraph[word_end] != ' ')
        ++word_end;
      // The length includes the blanks before the word: at width 7, "ab cd efg" ends its words at
      // 2, 5 and 9, so the line is "ab cd".
      if (word_end - p > w) break;
      end = word_end;
      last_fit = end;
    }
    // Not even one word fitted, so it is cut at the width, which also keeps the loop advancing:
    // "abcdefgh" at width 5 becomes "abcde" and "fgh".
    if (last_fit == p && p < paragraph.size()) last_fit = std::min(p + w, paragraph.size());
    std::string_view line = paragraph.substr(p, last_fit - p);
    while (!line.empty() && line.back() == ' ')
      line.remove_suffix(1);
    const int indent = centre ? std::max((width - static_cast<int>(line.size())) / 2, 0) : 0;
    out.push_back({std::string(line), indent});
    p = last_fit;
    while (p < paragraph.size() && paragraph[p] == ' ')
      ++p;
  } while (p < paragraph.size());
}

}  // namespace

std::vector<TextLine> LayOutText(std::string_view text, int width) {
  std::vector<TextLine> lines;
  if (width <= 0) return lines;
  std::size_t start = 0;
  // The equality lets a text that ends in a break produce a last blank line, and an empty text one
  // blank line.
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsBreak(text[end]))
      ++end;
    std::string_view paragraph = text.substr(start, end - start);
    const bool centre =
        !paragraph.empty() && paragraph.front() == static_cast<char>(glyph::kCentre);
    if (centre) paragraph.remove_prefix(1);
    WrapParagraph(paragraph, width, centre, lines);
    if (end >= text.size()) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n')
      ++start;  // CR LF is one break
  }
  return lines;
}

StaticText::StaticText(const Rect& bounds, std::string_view text) : View(bounds), text_(text) {}

void StaticText::SetText(std::string_view text) {
  text_ = text;
  DrawView();
}

void StaticText::Draw() {
  const Attr color = MapColor(1);
  const std::vector<TextLine> lines = LayOutText(text_, size.x);
  DrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.MoveChar(0, ' ', color, size.x);
    if (static_cast<std::size_t>(y) < lines.size()) {
      const TextLine& line = lines[static_cast<std::size_t>(y)];
      b.MoveStr(line.indent, line.text, color, size.x - line.indent);
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

Palette StaticText::GetPalette() const {
  return palettes::StaticText();
}

}  // namespace orvex::tv
