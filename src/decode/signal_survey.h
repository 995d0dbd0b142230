// What the start of a transmission tells about it, from a reading track:
// the start tone (which also names the transmission's family), the phasing
// lines (line rate, period, pulse colour) and black and white as the
// receiver reads them; or the sync lines of a polar satellite's picture
// transmission (APT), whose bursts and spaces would otherwise pass for
// phasing lines. The decode's look-ahead surveys the first seconds of
// its input and settles the receiver from the answer.
#pragma once

#include <cstddef>
#include <optional>

#include "decode/apt_sync_survey.h"
#include "decode/phasing_survey.h"
#include "decode/reading_track.h"
#include "decode/tone_survey.h"

namespace orvex {

struct SignalSurvey {
  double seconds = 0;  // of the track looked at
  // Heard before the phasing lines (or anywhere, without them).
  std::optional<HeardTone> start_tone;
  std::optional<PhasingLines> phasing;
  // A polar satellite's sync lines, which are not fax phasing lines: with
  // them no phasing is looked for.
  std::optional<AptSyncLines> apt_sync;
  std::optional<BlackWhite> levels;
  bool levels_of_phasing = false;  // else of the picture's extremes
  // Whether more of the input would tell more: false once the phasing lines
  // have ended.
  bool wants_more = true;
};

SignalSurvey SurveySignal(const ReadingTrack& track);

}  // namespace orvex
