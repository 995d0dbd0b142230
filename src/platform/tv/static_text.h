// Static text: words wrapped to the view's width. A line break ('\n' or
// '\r') starts a new paragraph; a paragraph that begins with the character
// 0x03 is centred, each of its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/tv/view.h"

namespace orvex::tv {

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string_view text);

  void Draw() override;
  Palette GetPalette() const override;
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

 private:
  std::string text_;
};

struct TextLine {
  std::string text;
  int indent = 0;
};

// The lines of `text` laid out for `width` columns, as static text draws
// them.
std::vector<TextLine> LayOutText(std::string_view text, int width);

}  // namespace orvex::tv
