// Finding the sync of a polar satellite's picture transmission (APT) in a
// reading track. Every APT line of 0.5 s begins with sync A, seven cycles of
// 1040 Hz (two words white, two black, at 4160 words a second), followed by
// a space of one colour; half a line on, sync B and its space. Seen through
// the phasing survey's eyes, a space after its burst is a pulse at the
// start of every line at 120 lines a minute: phasing lines that are none.
// The burst tells them apart, and its times measure the transmission's own
// line period.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "decode/reading_track.h"

namespace orvex {

struct AptSyncLines {
  double line_cells = 0;       // the measured line period, in track cells
  double first_sync_cell = 0;  // where the first sync A burst begins (fitted)
  std::size_t lines = 0;       // line periods from the first burst to the last
};

// At least this many line periods of sync (10 s) make an APT transmission:
// noise strings bursts together a line apart for a few lines now and then.
inline constexpr std::size_t kFewestAptLines = 20;

// The longest run of sync A bursts in `cells` a line apart, whose black and
// white lie near `rough`; empty when there is none of kFewestAptLines.
std::optional<AptSyncLines> FindAptSync(std::span<const std::uint16_t> cells,
                                        const BlackWhite& rough);

}  // namespace orvex
