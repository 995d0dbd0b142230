// How closely a received picture matches the picture that was sent: the
// capture's own row model (each received line opens a row or is averaged
// into the row before it, by the row accumulator; each pixel shows the
// sample before it) is run over the sent picture, the vertical and
// horizontal alignment that fits best is found, and the received pixels
// are compared with what a perfect reception would have drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/receiver/transmitter/fax_picture.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "settings/receiver_params.h"

namespace orvex {

struct CaptureGeometry {
  std::uint16_t row_increment = 192;  // VGA, 1:1
  bool right_to_left = false;
  bool down_to_up = false;
};

// The geometry of a capture with these parameters on a screen of `aspect`.
CaptureGeometry GeometryFor(const ReceiverParams& params, double aspect);

struct PictureMatch {
  bool aligned = false;         // false: the pictures have nothing in common
  double within_one_level = 0;  // share of the compared pixels, 0..1
  // The same, also counting a pixel whose level is that of its left or
  // right neighbour in the sent picture: a transition placed one pixel off.
  double within_one_pixel = 0;
  // The share among the pixels at least two pixels away from any
  // transition of the sent picture, where a line of fax carries the level
  // without smearing.
  double flat_within_one_level = 0;
  std::size_t flat_pixels = 0;
  std::size_t compared_pixels = 0;
  int line_offset = 0;   // received lines before the sent picture's first row
  int column_shift = 0;  // pixels the received lines lie to the right
  // The median level of each step of the chart's wedges, left to right
  // (empty when no wedge rows were received).
  std::vector<int> wedge_levels;
  std::vector<int> reverse_wedge_levels;
  bool WedgesAtTheirLevels() const;
  // Where the pixels differ, in the received picture's own layout: white
  // within one level, black further off, grey not compared.
  receiver::FaxPicture differences;
};

// `received` is the picture as saved (top row first, 640 columns). With
// `chart`, the wedges of the station's test chart are measured too.
PictureMatch MatchPicture(const receiver::FaxPicture& received, const receiver::FaxPicture& sent,
                          const CaptureGeometry& geometry, const receiver::TestChartLayout* chart);

}  // namespace orvex
