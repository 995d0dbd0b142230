#include "decode/signal_survey.h"

#include <algorithm>

#include "decode/level_survey.h"

namespace orvex {
namespace {

// The rough black and white that tell the colours apart while the phasing
// lines are looked for: the darkest and brightest 5% of the readings.
constexpr double kRoughShare = 0.05;
// Black and white of a picture without phasing: its darkest and brightest
// 2% (a chart's ink covers a few per cent of it).
constexpr double kExtremeShare = 0.02;
// Extremes closer than this are one grey, not black and white (radio-fax
// shifts by 800 Hz, the satellite interface by 4000).
constexpr int kNarrowestSpanHz = 200;
// The phasing lines have ended once this many lines of something else
// follow them.
constexpr double kLinesAfterPhasing = 2;

}  // namespace

SignalSurvey SurveySignal(const ReadingTrack& track) {
  SignalSurvey survey;
  const std::span<const std::uint16_t> cells(track.cells());
  survey.seconds = ReadingTrack::CellSeconds(static_cast<double>(cells.size()));
  const std::optional<BlackWhite> rough = LevelsOfPicture(cells, kRoughShare);
  if (!rough) return survey;

  survey.apt_sync = FindAptSync(cells, *rough);
  if (!survey.apt_sync) survey.phasing = FindPhasingLines(cells, *rough);
  std::size_t picture_from = 0;
  if (survey.phasing) {
    const PhasingLines& p = *survey.phasing;
    survey.levels = LevelsOfPhasing(cells, p, track.frequency_constant(), *rough);
    survey.levels_of_phasing = survey.levels.has_value();
    picture_from = static_cast<std::size_t>(std::max(0.0, p.first_pulse_cell));
    survey.start_tone = FindStartTone(cells.first(picture_from));
    survey.wants_more =
        p.EndCell() + kLinesAfterPhasing * p.line_cells > static_cast<double>(cells.size());
  } else {
    survey.start_tone = FindStartTone(cells);
    if (survey.start_tone) picture_from = survey.start_tone->end_cell;
  }
  if (!survey.levels) {
    survey.levels = LevelsOfPicture(cells.subspan(picture_from), kExtremeShare);
    if (survey.levels && survey.levels->white_hz - survey.levels->black_hz < kNarrowestSpanHz)
      survey.levels.reset();
  }
  return survey;
}

}  // namespace orvex
