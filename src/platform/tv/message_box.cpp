/*
 * Builds a modal dialog from a text and a word of option bits. The low two bits pick the title,
 * and the flags above them pick buttons, laid out in one centred row. MessageBox works out a
 * centred place and passes it to MessageBoxRect, which does the rest. Without a program or a
 * desktop nothing is shown and the answer is cmCancel.
 */
#include "platform/tv/message_box.h"

#include <array>
#include <memory>
#include <vector>

#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/program.h"
#include "platform/tv/static_text.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {
namespace {

// Indexed by the style bits, so the order must follow mfWarning to mfConfirmation; the mask keeps
// the index within 0 to 3.
constexpr std::array<std::string_view, 4> kTitles = {"Warning", "Error", "Information", "Confirm"};
constexpr std::uint16_t kStyleMask = 0x0003;

struct ButtonKind {
  std::uint16_t flag;
  std::string_view title;
  Command command;
};
// The order here is the order on screen, and the first entry chosen becomes the default button.
constexpr std::array<ButtonKind, 4> kButtons = {{
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
}};

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kButtonHeight = 2;
// The text lies from (3, 2) to three rows above the bottom.
constexpr Point kTextAt = {3, 2};
constexpr int kTextBottomMargin = 3;

}  // namespace

Command MessageBoxRect(const Rect& bounds, std::string_view text, std::uint16_t options) {
  Program* program = Tv().program;
  if (program == nullptr || program->desktop == nullptr) return cmCancel;
  auto dialog = std::make_unique<Dialog>(bounds, kTitles[options & kStyleMask]);
  const Point size = dialog->size;
  dialog->Insert(std::make_unique<StaticText>(
      Rect(kTextAt.x, kTextAt.y, size.x - 2, size.y - kTextBottomMargin), text));

  std::vector<const ButtonKind*> chosen;
  for (const ButtonKind& kind : kButtons)
    if ((options & kind.flag) != 0) chosen.push_back(&kind);
  const int count = static_cast<int>(chosen.size());
  // Two buttons take 2 * 10 + 2 = 22 cells, so in a box 40 wide they start at columns 9 and 21.
  // max keeps the gap count from going negative without buttons.
  const int total = count * kButtonWidth + std::max(count - 1, 0) * kButtonGap;
  int x = (size.x - total) / 2;
  const int y = size.y - kTextBottomMargin;
  for (int i = 0; i < count; ++i) {
    const ButtonKind& kind = *chosen[static_cast<std::size_t>(i)];
    dialog->Insert(std::make_unique<Button>(Rect(x, y, x + kButtonWidth, y + kButtonHeight),
                                            kind.title, kind.command,
                                            i == 0 ? bfDefault : bfNormal));
    x += kButtonWidth + kButtonGap;
  }
  dialog->FocusNext();
  return program->desktop->ExecView(dialog);
}

Command MessageBox(std::string_view text, std::uint16_t options) {
  const Program* program = Tv().program;
  Rect bounds({0, 0}, kMessageBoxSize);
  if (program != nullptr && program->desktop != nullptr) {
    // On an 80 x 23 desktop the box lands at (20, 7).
    const Point desk = program->desktop->size;
    bounds.Move((desk.x - kMessageBoxSize.x) / 2, (desk.y - kMessageBoxSize.y) / 2);
  }
  return MessageBoxRect(bounds, text, options);
}

}  // namespace orvex::tv
