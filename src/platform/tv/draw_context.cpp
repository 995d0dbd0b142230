/*
 * Walks the visible views and copies their cells into the target, clipped. Tv().drawing carries
 * the state: DrawIn sets it to a view's frame before calling Draw, DrawChild reads it as the
 * parent's frame, and WriteCells takes the origin and clip from it.
 */
#include "platform/tv/draw_context.h"

#include "platform/tv/tv_state.h"
#include "platform/tv/view.h"

namespace orvex::tv {
namespace {

Rect BoundsAt(Point origin, Point size) {
  return Rect(origin, origin + size);
}

void Shade(ScreenBuffer& target, Rect area, const Rect& clip) {
  area.Intersect(clip);
  for (int y = area.a.y; y < area.b.y; ++y)
    for (int x = area.a.x; x < area.b.x; ++x)
      target.At(x, y).attr = kShadowAttr;
}

// For a 10 by 5 view at (4, 2) the strips are (14, 3)-(16, 8) and (6, 7)-(14, 8); they meet
// without overlapping, and the corner belongs to the right one.
void DrawShadow(const DrawFrame& frame, const Rect& clip) {
  const Point a = frame.origin;
  const Point size = frame.view->size;
  // Right of the view, from one row down; then below it, from two columns in.
  Shade(*frame.target,
        Rect(a.x + size.x, a.y + kShadowSize.y, a.x + size.x + kShadowSize.x,
             a.y + size.y + kShadowSize.y),
        clip);
  Shade(*frame.target,
        Rect(a.x + kShadowSize.x, a.y + size.y, a.x + size.x, a.y + size.y + kShadowSize.y), clip);
}

void DrawIn(View& view, const DrawFrame& parent, Point origin) {
  if (!view.GetState(sfVisible)) return;
  DrawFrame frame{parent.target, &view, origin, BoundsAt(origin, view.size)};
  frame.clip.Intersect(parent.clip);
  TvState& tv = Tv();
  if (!frame.clip.Empty()) {
    // Put back after Draw, because the next sibling's DrawChild must find the owner's frame here.
    const DrawFrame saved = tv.drawing;
    tv.drawing = frame;
    view.Draw();
    tv.drawing = saved;
  }
  // Clipped by the parent, since the shadow lies outside the view's own bounds.
  if (view.GetState(sfShadow)) DrawShadow(frame, parent.clip);
}

}  // namespace

void DrawTree(View& root, ScreenBuffer& target) {
  DrawFrame screen{&target, nullptr, {0, 0}, Rect(0, 0, target.width(), target.height())};
  DrawIn(root, screen, root.origin);
}

void DrawChild(View& child) {
  const DrawFrame parent = Tv().drawing;
  if (parent.target == nullptr) return;
  DrawIn(child, parent, parent.origin + child.origin);
}

void WriteCells(const View& view, int x, int y, int w, int h, const Cell* cells, int stride) {
  const DrawFrame& frame = Tv().drawing;
  // A view can write only during its own Draw; other calls do nothing.
  if (frame.target == nullptr || frame.view != &view) return;
  for (int row = 0; row < h; ++row) {
    const int gy = frame.origin.y + y + row;
    if (gy < frame.clip.a.y || gy >= frame.clip.b.y) continue;
    const Cell* line = cells + static_cast<std::ptrdiff_t>(row) * stride;
    for (int col = 0; col < w; ++col) {
      const int gx = frame.origin.x + x + col;
      if (gx < frame.clip.a.x || gx >= frame.clip.b.x) continue;
      frame.target->At(gx, gy) = line[col];
    }
  }
}

}  // namespace orvex::tv
