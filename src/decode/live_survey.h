// The survey of a transmission as it comes in: the receiver's own counted
// edges (each one's period in timer ticks, as the serial-port interrupt
// times it) laid on a reading track and surveyed as the decode's look-ahead
// surveys a recording (signal_survey.h): the start tone, the phasing lines
// with their rate, colour and period, and black and white. One survey per
// transmission; a station that receives one transmission after another
// (the live auto, a watch) starts a new one for each.
//
//   LiveSurvey survey(both_edges);
//   ... survey.AddPeriod(period) for every counted edge ...
//   const SignalSurvey& s = survey.Survey();   // now and then
//   if (s.phasing) line_start = survey.PulseTicks(k);
//
// All positions are timer ticks since the reception began (the sum of the
// periods), the same ticks the receiver's resampler counts its samples in.
#pragma once

#include <cstdint>
#include <optional>

#include "decode/reading_track.h"
#include "decode/signal_survey.h"

namespace orvex {

class LiveSurvey {
 public:
  // `both_edges`: the receiver times every edge (half periods).
  explicit LiveSurvey(bool both_edges);

  // One counted edge, `period` ticks after the one before (the first: after
  // the reception began).
  void AddPeriod(std::uint16_t period);

  // Surveys what has come so far. It looks at the whole track, so it is
  // asked now and then (once a second, say), not for every edge.
  const SignalSurvey& Survey();
  const SignalSurvey& last() const { return survey_; }

  // Ticks at the last edge.
  std::uint64_t ticks() const { return ticks_; }
  // Ticks at a cell of the track as the last survey saw it, and at the start
  // of phasing pulse k (empty without phasing lines).
  double CellTicks(double cell) const;
  std::optional<double> PulseTicks(std::size_t k) const;
  // The clock setting that makes the phasing lines straight at their line
  // rate (empty without phasing lines, or outside the accepted range).
  std::optional<std::int32_t> StraightClockOfPhasing() const;

  // Seconds of signal on the track.
  double seconds() const;
  // Forgets all but the last `keep_seconds` of the track: a wait that has
  // heard nothing for long need not keep it.
  void ForgetAllBut(double keep_seconds);

 private:
  ReadingTrack track_;
  std::uint64_t ticks_ = 0;
  SignalSurvey survey_;
};

}  // namespace orvex
