// Points and rectangles in character cells. A rectangle runs from its
// top-left corner `a` up to, but not including, `b`: (left, top)-(right,
// bottom) with right - left columns and bottom - top rows.
#pragma once

#include <algorithm>

namespace orvex::tv {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
  Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Rect {
  Point a;
  Point b;

  Rect() = default;
  Rect(int left, int top, int right, int bottom) : a{left, top}, b{right, bottom} {}
  Rect(Point top_left, Point bottom_right) : a(top_left), b(bottom_right) {}
  bool operator==(const Rect&) const = default;

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  Rect& Move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  Rect& Grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // The common part; empty rectangles come out with a == b.
  Rect& Intersect(const Rect& other) {
    a.x = std::max(a.x, other.a.x);
    a.y = std::max(a.y, other.a.y);
    b.x = std::min(b.x, other.b.x);
    b.y = std::min(b.y, other.b.y);
    if (Empty()) b = a;
    return *this;
  }
};

}  // namespace orvex::tv
