// A scroll bar: vertical when one column wide, horizontal otherwise; arrows
// at the ends, a track with a thumb that shows the value between min and
// max. A click on an arrow moves by ar_step, on the track by pg_step, a drag
// moves the thumb, the wheel moves by arrow steps. Every change of the value
// is broadcast to the owner (cmScrollBarChanged, the bar as source), where a
// list follows it.
#pragma once

#include "platform/tv/view.h"

namespace orvex::tv {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  void SetParams(int value, int min, int max, int pg_step, int ar_step);
  void SetValue(int value);
  void SetRange(int min, int max);

  int value() const { return value_; }
  int min() const { return min_; }
  int max() const { return max_; }
  int pg_step() const { return pg_step_; }
  int ar_step() const { return ar_step_; }
  bool vertical() const { return size.x == 1; }
  // The thumb's cell along the bar (1 .. length - 2).
  int ThumbPos() const;

 private:
  int Length() const { return vertical() ? size.y : size.x; }
  int Along(Point local) const { return vertical() ? local.y : local.x; }
  int ValueAt(int pos) const;

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int pg_step_ = 1;
  int ar_step_ = 1;
};

}  // namespace orvex::tv
