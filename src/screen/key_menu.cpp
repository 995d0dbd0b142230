// The key-menu line: page rows 0 to 9, a white rule on row 0 and one line of
// 8 x 8 text in which each "~" switches between the normal colour 9 and the
// highlight colour 15.
#include "screen/key_menu.h"

#include "platform/graph/graph.h"
#include "platform/text/tilde_text.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

constexpr int kBlack = 0;
constexpr int kRuleColour = 15;
constexpr int kNormalColour = 9;
constexpr int kHighlightColour = 15;
constexpr int kTextInset = 2;          // pen starts 2 pixels right of and below the corner
constexpr std::size_t kMaxText = 255;  // a string of the run time

}  // namespace

void DrawKeyMenu(std::uint16_t x, std::uint16_t y, std::string_view text) {
  ShownKeyMenu.assign(text.substr(0, kMaxText));
  const int max_x = graph::GetMaxX();
  graph::SetColor(kBlack);
  graph::SetFillStyle(graph::FillPattern::kEmpty, kBlack);
  graph::Bar(x, y, max_x, ImageTop - 1);
  graph::SetColor(kRuleColour);
  graph::Line(x, y, max_x, y);
  graph::SetColor(kNormalColour);
  graph::MoveTo(x + kTextInset, y + kTextInset);

  for (const text::TildeRun& run : text::TildeRuns(text.substr(0, kMaxText))) {
    graph::SetColor(run.highlight ? kHighlightColour : kNormalColour);
    if (!run.text.empty()) graph::OutText(run.text);
  }
}

}  // namespace orvex
