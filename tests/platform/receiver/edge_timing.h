// Test helpers: what the receiver's edge timing makes of squared edges (the
// timer's 1193182 Hz ticks, full or half periods), and a DSR line that
// records what it is driven with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/pc/dsr_line.h"
#include "platform/pc/machine_time.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/dsp/squarer.h"
#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver::testing {

inline constexpr double kTimerHz = 1193182.0;

struct TimedEdge {
  pc::MachineTime time = 0;
  bool high = false;
  bool operator==(const TimedEdge&) const = default;
};

class RecordingDsrLine : public pc::DsrLine {
 public:
  void SetDsr(bool high, pc::MachineTime t) override { edges.push_back({t, high}); }
  std::vector<TimedEdge> edges;
};

constexpr pc::MachineTime Ms(double ms) {
  return static_cast<pc::MachineTime>(ms * 1e6);
}

// All of `audio` through an interface in uneven pieces, as a sound card
// delivers them.
inline std::vector<SquaredEdge> ConvertInPieces(ReceiverInterface& interface,
                                                const std::vector<float>& audio) {
  std::vector<SquaredEdge> edges;
  std::size_t at = 0;
  for (std::size_t piece = 317; at < audio.size(); piece = piece * 7 % 1999 + 1) {
    const std::size_t n = std::min(piece, audio.size() - at);
    interface.Process(std::span(audio).subspan(at, n), edges);
    at += n;
  }
  return edges;
}

inline std::vector<TimedEdge> ToTimed(const std::vector<SquaredEdge>& edges, double rate_hz) {
  std::vector<TimedEdge> out;
  for (const SquaredEdge& e : edges)
    out.push_back(
        {static_cast<pc::MachineTime>(std::llround(e.sample_position / rate_hz * 1e9)), e.high});
  return out;
}

// Everything a reader gives, squared, with sample 0 at time 0.
inline std::vector<TimedEdge> SquareAll(SampleReader& reader, BandEdges band = {}) {
  Squarer squarer({.sample_rate_hz = reader.sample_rate_hz(), .band = band});
  std::vector<float> block(4096);
  std::vector<SquaredEdge> edges;
  for (std::size_t n; (n = reader.Read(block)) > 0;)
    squarer.Process(std::span<const float>(block.data(), n), edges);
  return ToTimed(edges, reader.sample_rate_hz());
}

// Everything a reader gives, as samples.
inline std::vector<float> ReadAll(SampleReader& reader) {
  std::vector<float> out;
  std::vector<float> block(4096);
  for (std::size_t n; (n = reader.Read(block)) > 0;)
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

inline std::int64_t Ticks(pc::MachineTime t) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(t) * kTimerHz / 1e9));
}

// The frequency each counted edge interval stands for, as the receiver reads
// it: rising edges only give full periods, every edge half periods. Edges
// before `from` are left out.
inline std::vector<double> EdgeFrequencies(const std::vector<TimedEdge>& edges, bool both_edges,
                                           pc::MachineTime from = 0) {
  std::vector<double> out;
  std::int64_t last = -1;
  for (const TimedEdge& e : edges) {
    if (e.time < from || (!both_edges && !e.high)) continue;
    const std::int64_t ticks = Ticks(e.time);
    if (last >= 0 && ticks > last)
      out.push_back(kTimerHz / static_cast<double>(ticks - last) / (both_edges ? 2 : 1));
    last = ticks;
  }
  return out;
}

// Mean frequency over the intervals: the count of periods over their span.
inline double MeanFrequency(const std::vector<TimedEdge>& edges, bool both_edges,
                            pc::MachineTime from = 0, pc::MachineTime to = pc::kNever) {
  std::int64_t first = -1;
  std::int64_t last = -1;
  int intervals = -1;
  for (const TimedEdge& e : edges) {
    if (e.time < from || e.time >= to || (!both_edges && !e.high)) continue;
    if (first < 0) first = Ticks(e.time);
    last = Ticks(e.time);
    ++intervals;
  }
  if (intervals <= 0) return 0;
  return kTimerHz * intervals / static_cast<double>(last - first) / (both_edges ? 2 : 1);
}

}  // namespace orvex::receiver::testing
