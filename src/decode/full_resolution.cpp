#include "decode/full_resolution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "capture/sample_stream.h"
#include "decode/reading_track.h"

namespace orvex {
namespace {

constexpr int kIoc576 = 576;
constexpr int kIoc288 = 288;
constexpr double kStartTone288Hz = 675;
constexpr double kToneToleranceHz = 50;
constexpr double kGreyMax = 255;
constexpr double kSecondsPerNano = 1e-9;
constexpr double kClockWhenZeroHz = 1193585;  // what the receiver takes for a clock of 0
constexpr double kSecondsPerMinute = 60;

}  // namespace

int FullWidthPixels(int ioc) {
  return static_cast<int>(std::floor(std::numbers::pi * ioc));
}

int IocOfStartTone(double start_tone_hz) {
  return std::fabs(start_tone_hz - kStartTone288Hz) <= kToneToleranceHz ? kIoc288 : kIoc576;
}

FullResolutionParams FullResolutionFor(const ReceiverParams& params, int ioc,
                                       std::uint16_t shift_pixels) {
  const double clock_hz = params.ClockFrequency > 0 ? params.ClockFrequency : kClockWhenZeroHz;
  const double lines_per_minute = params.LinesPerMinute > 0 ? params.LinesPerMinute : 120;
  // A line is 640 samples of clock / samples-per-second receiver ticks,
  // and the receiver's ticks run kReadTicksPerSecond a second.
  const double line_s = clock_hz * kSecondsPerMinute / lines_per_minute / kReadTicksPerSecond;
  return {.width_pixels = FullWidthPixels(ioc),
          .ioc = ioc,
          .black_hz = static_cast<double>(params.BlackFrequency),
          .white_hz = static_cast<double>(params.WhiteFrequency),
          .reading_per_hz = kFullPeriodConstant / kReadTicksPerSecond,
          .both_edges = params.BothEdges,
          .right_to_left = params.RightToLeft,
          .down_to_up = params.DownToUp,
          .shift_of_line = static_cast<double>(shift_pixels) / PixelsPerLine,
          .line_ns = static_cast<pc::MachineTime>(line_s * pc::kNanosPerSecond)};
}

double FullPicture::PixelAspect() const {
  return width > 0 ? std::numbers::pi * ioc / width : 1;
}

FullResolution::FullResolution(const FullResolutionParams& params)
    : params_(params), cycles_per_edge_(params.both_edges ? 0.5 : 1.0) {}

void FullResolution::LineHook(void* self, const ReceivedLine& line) {
  static_cast<FullResolution*>(self)->LineBegins(line);
}

void FullResolution::SetDsr(bool high, pc::MachineTime t) {
  if (!params_.both_edges && !high) return;
  if (!edges_.empty() && t < edges_.back()) return;
  edges_.push_back(t);
}

void FullResolution::LineBegins(const ReceivedLine& line) {
  if (line.new_page) {
    rows_.clear();
    pending_.clear();
  }
  pending_.push_back({line.start});
  // Rows the edges so far reach the end of; none without edges.
  MakeRows(edges_.empty() ? std::numeric_limits<pc::MachineTime>::min() : edges_.back());
}

void FullResolution::Finish(pc::MachineTime last_sample) {
  // The last line ends a line after it began, however far the edges
  // reach; a line begun before any sample was read ends with the last one.
  if (!pending_.empty()) {
    const pc::MachineTime start = pending_.back().start;
    const pc::MachineTime end = start != pc::kNever ? start + params_.line_ns : last_sample;
    if (end != pc::kNever) pending_.push_back({end});
  }
  MakeRows(pc::kNever);
  pending_.clear();
}

// The rows of the pending lines whose next line has begun and whose
// window the edges cover up to `edges_until` (kNever: whatever they cover).
void FullResolution::MakeRows(pc::MachineTime edges_until) {
  while (pending_.size() >= 2) {
    pc::MachineTime start = pending_[0].start;
    const pc::MachineTime next = pending_[1].start;
    if (next == pc::kNever) break;
    if (start == pc::kNever) start = next - params_.line_ns;
    const auto line = static_cast<double>(next - start);
    // The same span as the station's row: its first pixel shows the sample
    // due at `start`, half a station pixel either side of it.
    const auto from = static_cast<pc::MachineTime>(
        static_cast<double>(start) + line * (params_.shift_of_line - 0.5 / PixelsPerLine));
    const auto to = from + (next - start);
    if (edges_until != pc::kNever && to > edges_until) break;
    rows_.push_back(Row(from, to));
    pending_.pop_front();
  }
  // Edges before the next row's window are needed no more; one is kept
  // before it, to take the phase from.
  if (pending_.empty() || pending_[0].start == pc::kNever) return;
  const pc::MachineTime keep_from = pending_[0].start - params_.line_ns / PixelsPerLine;
  while (edges_.size() >= 2 && edges_[1] <= keep_from)
    edges_.pop_front();
}

double FullResolution::PhaseAt(pc::MachineTime t, std::size_t& cursor) const {
  while (cursor + 2 < edges_.size() && edges_[cursor + 1] <= t)
    ++cursor;
  const auto a = static_cast<double>(edges_[cursor]);
  const auto b = static_cast<double>(edges_[cursor + 1]);
  const double within = b > a ? (static_cast<double>(t) - a) / (b - a) : 0;
  return (static_cast<double>(cursor) + within) * cycles_per_edge_;
}

std::vector<std::uint8_t> FullResolution::Row(pc::MachineTime from, pc::MachineTime to) {
  const auto width = static_cast<std::size_t>(std::max(params_.width_pixels, 1));
  std::vector<std::uint8_t> row(width, 0);
  if (edges_.size() < 2) return row;
  const double span_hz = params_.white_hz - params_.black_hz;
  const double pixel_ns = static_cast<double>(to - from) / static_cast<double>(width);
  std::size_t cursor = 0;
  const auto first_edge = static_cast<double>(edges_.front());
  const auto last_edge = static_cast<double>(edges_.back());
  double left = static_cast<double>(from);
  double phase = left >= first_edge ? PhaseAt(from, cursor) : 0;
  for (std::size_t x = 0; x < width; ++x) {
    const double right = static_cast<double>(from) + pixel_ns * static_cast<double>(x + 1);
    const double next_phase = right >= first_edge && right <= last_edge
                                  ? PhaseAt(static_cast<pc::MachineTime>(right), cursor)
                                  : 0;
    // A pixel the edges do not cover on both sides has received nothing.
    if (left >= first_edge && right <= last_edge && span_hz != 0) {
      const double hz = (next_phase - phase) / ((right - left) * kSecondsPerNano);
      const double grey = (hz * params_.reading_per_hz - params_.black_hz) / span_hz * kGreyMax;
      row[x] = static_cast<std::uint8_t>(std::lround(std::clamp(grey, 0.0, kGreyMax)));
    }
    left = right;
    phase = next_phase;
  }
  return row;
}

FullPicture FullResolution::Picture() const {
  FullPicture picture{.width = params_.width_pixels, .ioc = params_.ioc, .rows = rows_};
  if (params_.right_to_left)
    for (auto& row : picture.rows)
      std::reverse(row.begin(), row.end());
  if (params_.down_to_up) std::reverse(picture.rows.begin(), picture.rows.end());
  return picture;
}

}  // namespace orvex
