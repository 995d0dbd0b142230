// The countdown of the waiting dialog: the seconds left until the scheduled
// time, shown from five minutes before it ("300 sec"); with fewer than ten
// seconds left it ends its dialog with OK, which starts the capture. The
// application's idle hook calls Update while the dialog runs.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/date_arithmetic.h"
#include "platform/tv/view.h"

namespace orvex {

// The countdown is shown from this many seconds before the target.
inline constexpr std::int32_t kCountdownShownSeconds = 300;
// With fewer seconds than this left, the capture starts.
inline constexpr std::int32_t kCaptureLeadSeconds = 10;

// The text for `remaining` seconds: empty above 300, otherwise the number
// right-aligned in three places and " sec" (wider and negative numbers take
// the room they need).
std::string CountdownText(std::int32_t remaining);

class CountdownView : public tv::View {
 public:
  CountdownView(const tv::Rect& bounds, const TimeStamp& target);

  // Blanks over the view's width and the text from its left edge, in the
  // owner's colour 2.
  void Draw() override;
  // Works out the seconds left once for every second of the DOS clock (and
  // at the first call), shows them and, below ten, sends OK to the dialog.
  virtual void Update();

  const TimeStamp& target() const { return target_; }
  const std::string& text() const { return text_; }

 private:
  // No second has been worked out yet: the first Update always works.
  static constexpr std::uint16_t kNoSecond = 0xFFFF;

  TimeStamp target_;
  // The DOS second of the last working Update.
  std::uint16_t reference_second_ = kNoSecond;
  std::string text_;
};

}  // namespace orvex
