/*
 * Lays out the waiting dialog from its own size and passes the target time straight on to the
 * countdown view.
 */
#include "app/dialogs/wait_dialog.h"

#include <memory>

#include "platform/tv/button.h"
#include "platform/tv/static_text.h"

namespace orvex {
namespace {

const tv::Rect kBounds(20, 8, 60, 18);
// Half the countdown's width, and half the Abort button's.
constexpr int kCountdownHalf = 4;
// Uneven because the button is 13 columns wide: columns 13 to 25 of 40.
constexpr int kAbortLeft = 7;
constexpr int kAbortRight = 6;

}  // namespace

WaitDialog::WaitDialog(const TimeStamp& target, std::string_view text)
    : Dialog(kBounds, "Waiting") {
  const int w = size.x;
  const int h = size.y;
  Insert(std::make_unique<tv::StaticText>(tv::Rect(3, 2, w - 2, h - 4), text));
  // Inserted after the text, whose last row, row 5, it shares.
  countdown = Insert(std::make_unique<CountdownView>(
      tv::Rect(w / 2 - kCountdownHalf, h - 5, w / 2 + kCountdownHalf, h - 4), target));
  Insert(
      std::make_unique<tv::Button>(tv::Rect(w / 2 - kAbortLeft, h - 3, w / 2 + kAbortRight, h - 1),
                                   "Abort", tv::cmCancel, tv::bfDefault));
  FocusNext();
}

}  // namespace orvex
