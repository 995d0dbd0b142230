// The station's own test chart, sent by the built-in test transmitter: a
// line-start marker along the left edge, a wedge of the 16 grey levels (each
// step wide enough to take a median over), the wedge reversed, groups of fine
// vertical and horizontal lines, a box with diagonals and some lettering.
#pragma once

#include "platform/receiver/transmitter/fax_picture.h"

namespace orvex::receiver {

inline constexpr std::size_t kTestChartWidth = 640;
inline constexpr std::size_t kTestChartHeight = 720;

// Where the chart's parts lie, for tests that measure a received copy.
struct TestChartLayout {
  std::size_t marker_right = 16;        // columns 0..15 are black on every row
  std::size_t wedge_top = 72;           // rows of the rising wedge (level 0 at the left)
  std::size_t wedge_bottom = 152;       // exclusive
  std::size_t reverse_wedge_top = 172;  // rows of the falling wedge (level 15 at the left)
  std::size_t reverse_wedge_bottom = 232;
  std::size_t wedge_left = 24;  // first column of the level-0 step
  std::size_t wedge_step = 38;  // columns per step
};
inline constexpr TestChartLayout kTestChartLayout{};

FaxPicture TestChart();

}  // namespace orvex::receiver
