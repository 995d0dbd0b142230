// Hard copy of the picture in the page on an Epson-compatible 9-pin or
// 24-pin dot-matrix printer on LPT1, in 8-dot bit-image graphics: the page is
// first shrunk in place by PrintAspect, then printed in bands of 24 rows,
// three passes of 8 dot rows each, the colours turned into dots by a
// threshold or by a 4 x 4 ordered dither. The page is overwritten; the
// callers keep a copy in the scratch file and restore it.
#pragma once

#include <cstdint>

namespace orvex {

inline constexpr char kHardCopyMenu[] = "Hard Copy Menu : ~Esc~ Abort.";

// Once at program start: the printer channel assigned to "LPT1", opened
// for writing and switched to raw mode.
void OpenPrinterChannel();

// Prints page rows from `first_row` on, `lines` rows of picture scaled by
// PrintAspect. Dither: 4 x 4 ordered dither with four grey steps, else a
// threshold at colour 8; InvertPrint: colour v prints as 15 - v. Esc ends
// the shrinking early and the printing after the current band. True when
// the printer channel reported an error.
bool HardCopy(std::uint16_t first_row, std::uint16_t lines, bool Dither, bool InvertPrint);

}  // namespace orvex
