#include "app/dialogs/countdown_view.h"

#include <cstdio>

#include "platform/dos/dos_clock.h"
#include "platform/tv/draw_buffer.h"
#include "platform/tv/group.h"

namespace orvex {
namespace {

constexpr std::size_t kMaxText = 255;
constexpr std::uint8_t kTextColour = 2;

}  // namespace

std::string CountdownText(std::int32_t remaining) {
  if (remaining > kCountdownShownSeconds) return {};
  char text[24];
  std::snprintf(text, sizeof text, "%3d sec", static_cast<int>(remaining));
  return std::string(text).substr(0, kMaxText);
}

CountdownView::CountdownView(const tv::Rect& bounds, const TimeStamp& target)
    : View(bounds), target_(target) {}

void CountdownView::Draw() {
  tv::DrawBuffer b;
  const tv::Attr colour = MapColor(kTextColour);
  b.MoveChar(0, ' ', colour, size.x);
  b.MoveStr(0, text_, colour);
  WriteLine(0, 0, size.x, 1, b);
}

void CountdownView::Update() {
  const dos::DosTime time = dos::GetTime();
  // The DOS program skipped the work while the second differed from its
  // reference (never changed from 0) by at most one, so it stood still in
  // the first two seconds of every minute; here the work is done once for
  // each new second, which keeps the text with the clock and ends the wait
  // within a second of the ten-second mark.
  if (time.second == reference_second_) return;
  reference_second_ = time.second;
  const dos::DosDate date = dos::GetDate();
  const DateTime now{date.year, date.month, date.day, time.hour, time.minute, time.second};
  // Target minus now, wrapping as the 32-bit arithmetic does.
  const auto remaining =
      static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(SecondsBetween(now, target_)));
  text_ = CountdownText(remaining);
  DrawView();
  if (remaining < kCaptureLeadSeconds && owner() != nullptr)
    tv::Message(owner(), tv::evCommand, tv::cmOK, this);
}

}  // namespace orvex
