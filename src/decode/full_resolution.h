// The same reception at the transmission's own resolution: one row per
// received line, IOC x pi pixels wide, 256 greys, beside the station's
// 640-pixel page. It is made from the very edges the station's receiver
// times (it listens on the port's DSR line) and from the station's own
// line times (the capture run's line watch): every row begins where the
// station's row begins, with the same clock, line start and shift, so the
// two pictures stand alike, only finer. A pixel's grey is the mean
// frequency across it, the edges' phase (a cycle between rising edges, or
// half a cycle between any two) taken straight between them, read as the
// receiver reads a frequency and laid between its black and white.
//
// A row is made as soon as the edges it needs are in, and edges that no
// row needs any more are let go: a reception of any length keeps only the
// rows and a line's worth of edges.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "capture/capture_run.h"
#include "platform/pc/dsr_line.h"
#include "platform/pc/machine_time.h"
#include "settings/receiver_params.h"

namespace orvex {

// The width of a transmission of index of cooperation `ioc`: IOC x pi
// pixels, 1809 at IOC 576, 904 at IOC 288.
int FullWidthPixels(int ioc);
// The IOC a start tone announces: 576 after 300 Hz, 288 after 675 Hz;
// 576 for any other (or none), the common one.
int IocOfStartTone(double start_tone_hz);

struct FullResolutionParams {
  int width_pixels = 1809;
  // The index of cooperation the width stands for, for the pixels' aspect.
  int ioc = 576;
  // Black and white as the receiver reads them (the station's settings),
  // and what it reads for a frequency of 1 Hz: FrequencyConstant over the
  // timer ticks of a period, a little below 1.
  double black_hz = 1500;
  double white_hz = 2300;
  double reading_per_hz = 1;
  bool both_edges = false;  // every edge half a cycle; else rising edges only
  bool right_to_left = false;
  bool down_to_up = false;
  // Each row begins this share of a line later (the saver's shift / 640).
  double shift_of_line = 0;
  // A line as the receiver's clock makes it, for a line whose start or end
  // the watch could not tell (the first without a sample before it, the
  // last).
  pc::MachineTime line_ns = 500'000'000;
};

// The full-resolution picture of a reception with the receiver parameters
// `params` (black and white, edge mode, directions, line rate and clock),
// of index of cooperation `ioc`, its rows shifted as the saver shifts the
// station's by `shift_pixels` (0..639).
FullResolutionParams FullResolutionFor(const ReceiverParams& params, int ioc,
                                       std::uint16_t shift_pixels);

struct FullPicture {
  int width = 0;
  int ioc = 576;
  std::vector<std::vector<std::uint8_t>> rows;  // top row first, greys 0..255
  // Width over height of one pixel: 1 when the width is exactly IOC x pi.
  double PixelAspect() const;
};

class FullResolution : public pc::DsrLine {
 public:
  explicit FullResolution(const FullResolutionParams& params);

  // An edge of the port's signal (a listener on its DSR line).
  void SetDsr(bool high, pc::MachineTime t) override;
  // The capture run's line watch: a received line begins.
  void LineBegins(const ReceivedLine& line);
  // The reception is over; its last sample was due at `last_sample`. The
  // rows not made yet are made, as far as the edges reach.
  void Finish(pc::MachineTime last_sample);

  // The rows so far, in the station's picture's order.
  FullPicture Picture() const;
  std::size_t lines() const { return rows_.size(); }

  // For the capture run's line hook (SetLineHook) with this as context.
  static void LineHook(void* self, const ReceivedLine& line);

 private:
  struct PendingLine {
    pc::MachineTime start = pc::kNever;
  };

  void MakeRows(pc::MachineTime edges_until);
  std::vector<std::uint8_t> Row(pc::MachineTime from, pc::MachineTime to);
  // The edges' phase in cycles at `t` (edges_[0] at cycle 0 + dropped);
  // moves `cursor` forward.
  double PhaseAt(pc::MachineTime t, std::size_t& cursor) const;

  FullResolutionParams params_;
  double cycles_per_edge_;
  std::deque<pc::MachineTime> edges_;
  std::deque<PendingLine> pending_;  // lines begun whose rows are not made
  std::vector<std::vector<std::uint8_t>> rows_;
  double dropped_cycles_ = 0;  // the phase of edges_.front()
};

}  // namespace orvex
