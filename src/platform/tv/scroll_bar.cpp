/*
 * Turns a value in a range into a thumb position and mouse input back into a value. Wheel, arrow,
 * track and drag input all go through SetValue to SetParams, the one place that stores the fields,
 * so clamping, redrawing and the broadcast to the owner happen there. ThumbPos and ValueAt are the
 * two directions of the same rounded scaling, used for drawing, hit tests and drags.
 */
#include "platform/tv/scroll_bar.h"

#include <algorithm>

#include "platform/tv/group.h"

namespace orvex::tv {

// The View constructor has already set the size, so vertical() can be asked here. A vertical bar
// keeps to the owner's right edge and stretches downwards; a horizontal one keeps to the bottom
// and stretches sideways.
ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  event_mask |= evMouseWheel;
  grow_mode =
      vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

// Adding half the span rounds to the nearest cell: on a bar of length 10 (track 8) with range 0 to
// 100, value 50 gives 1 + (350 + 50) / 100 = 5. The early return also keeps a zero span out of the
// division.
int ScrollBar::ThumbPos() const {
  const int track = Length() - 2;
  if (track <= 1 || max_ <= min_) return 1;
  const long span = max_ - min_;
  return 1 + static_cast<int>(((value_ - min_) * static_cast<long>(track - 1) + span / 2) / span);
}

// Positions on or past the arrows clamp to the track's ends, so a drag beyond the bar gives
// exactly min or max. With track 8 and range 0 to 100, position 5 gives (400 + 3) / 7 = 57, which
// ThumbPos puts back at 5.
int ScrollBar::ValueAt(int pos) const {
  const int track = Length() - 2;
  if (track <= 1) return min_;
  const long span = max_ - min_;
  const int p = std::clamp(pos, 1, track) - 1;
  return min_ + static_cast<int>((p * span + (track - 1) / 2) / (track - 1));
}

void ScrollBar::Draw() {
  const Attr page = MapColor(1);
  const Attr arrows = MapColor(2);
  const Attr thumb = MapColor(3);
  const int length = Length();
  DrawBuffer b;
  b.MoveChar(0, glyph::kMediumShade, page, length);
  b.MoveChar(0, vertical() ? glyph::kTriangleUp : glyph::kTriangleLeft, arrows, 1);
  b.MoveChar(length - 1, vertical() ? glyph::kTriangleDown : glyph::kTriangleRight, arrows, 1);
  if (length > 2) b.MoveChar(ThumbPos(), glyph::kSquare, thumb, 1);
  if (!vertical()) {
    WriteLine(0, 0, size.x, size.y, b);
    return;
  }
  // The bar was composed lengthwise in one buffer; a vertical one is written a cell per row.
  DrawBuffer cell;
  for (int y = 0; y < size.y; ++y) {
    cell[0] = b[y];
    WriteLine(0, y, 1, 1, cell);
  }
}

void ScrollBar::SetParams(int value, int min, int max, int pg_step, int ar_step) {
  // The range is put in order first because std::clamp needs min <= max; a max below min collapses
  // the range to min.
  max = std::max(max, min);
  value = std::clamp(value, min, max);
  const bool changed = value != value_;
  value_ = value;
  min_ = min;
  max_ = max;
  pg_step_ = pg_step;
  ar_step_ = ar_step;
  DrawView();
  // Sent last, so a handler that reads the bar sees the new value, range and steps. A new range
  // that leaves the value alone redraws but broadcasts nothing.
  if (changed && owner() != nullptr) Message(owner(), evBroadcast, cmScrollBarChanged, this);
}

void ScrollBar::SetValue(int value) {
  SetParams(value, min_, max_, pg_step_, ar_step_);
}

void ScrollBar::SetRange(int min, int max) {
  SetParams(value_, min, max, pg_step_, ar_step_);
}

void ScrollBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evMouseWheel) {
    SetValue(value_ + event.mouse.wheel * ar_step_);
    ClearEvent(event);
    return;
  }
  if (event.what != evMouseDown) return;
  if (owner() != nullptr) Message(owner(), evBroadcast, cmScrollBarClicked, this);
  const int at = Along(MakeLocal(event.mouse.where));
  const int thumb = ThumbPos();
  // ThumbPos returns 1 even without a track, and on a two-cell bar that cell is the end arrow, so
  // the length is checked too.
  if (at == thumb && Length() > 2) {
    while (MouseEvent(event, evMouseMove))
      SetValue(ValueAt(Along(MakeLocal(event.mouse.where))));
  } else {
    if (at <= 0) {
      SetValue(value_ - ar_step_);
    } else if (at >= Length() - 1) {
      SetValue(value_ + ar_step_);
    } else {
      SetValue(value_ + (at < thumb ? -pg_step_ : pg_step_));
    }
    // One press makes one step; the moves up to the release are swallowed here.
    while (MouseEvent(event, evMouseMove)) {
    }
  }
  ClearEvent(event);
}

Palette ScrollBar::GetPalette() const {
  return palettes::ScrollBar();
}

}  // namespace orvex::tv
