#include "decode/live_survey.h"

#include "decode/straight_clock.h"

namespace orvex {

// The track takes the ticks themselves as its "samples": one tick each.
LiveSurvey::LiveSurvey(bool both_edges) : track_(kReadTicksPerSecond, both_edges) {}

void LiveSurvey::AddPeriod(std::uint16_t period) {
  ticks_ += period;
  // Every edge handed here was counted, so it stands as a rising one.
  track_.AddEdge(static_cast<double>(ticks_), true);
}

const SignalSurvey& LiveSurvey::Survey() {
  survey_ = SurveySignal(track_);
  return survey_;
}

double LiveSurvey::CellTicks(double cell) const {
  return (cell + static_cast<double>(track_.forgotten())) * kReadTicksPerSecond / kTrackRateHz;
}

std::optional<double> LiveSurvey::PulseTicks(std::size_t k) const {
  if (!survey_.phasing) return std::nullopt;
  return CellTicks(survey_.phasing->PulseCell(k));
}

std::optional<std::int32_t> LiveSurvey::StraightClockOfPhasing() const {
  if (!survey_.phasing) return std::nullopt;
  return StraightClock(ReadingTrack::CellSeconds(survey_.phasing->line_cells),
                       survey_.phasing->lines_per_minute);
}

double LiveSurvey::seconds() const {
  return ReadingTrack::CellSeconds(static_cast<double>(track_.cells().size()));
}

void LiveSurvey::ForgetAllBut(double keep_seconds) {
  const auto keep = static_cast<std::size_t>(keep_seconds * kTrackRateHz);
  if (track_.cells().size() > keep) track_.Forget(track_.cells().size() - keep);
  survey_ = SignalSurvey{};  // its cells were the old track's
}

}  // namespace orvex
