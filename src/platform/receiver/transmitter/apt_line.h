// The line of a polar-orbiting satellite's automatic picture transmission,
// as the test transmitter sends it: 2080 words a line, two lines a second,
// each channel a sync burst, a space, the picture and a telemetry wedge.
//
//   words     0..38     sync A: seven cycles of 1040 Hz (2 words white, 2 black)
//            39..85     space A: black
//            86..994    channel A: the picture row
//           995..1039   telemetry A: the wedge of this line
//          1040..1078   sync B: seven pulses at 832 Hz (3 words white, 2 black)
//          1079..1125   space B: white
//          1126..2034   channel B: the picture row again
//          2035..2079   telemetry B: the wedge again
//
// The telemetry frame is 16 wedges of 8 lines: a grey scale of eight steps
// from dark to white, one black wedge, then seven wedges of mid grey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvex::receiver {

inline constexpr std::size_t kAptWordsPerLine = 2080;
inline constexpr double kAptLinesPerMinute = 120;

// The brightness (0 black .. 1 white) of one word of line `line`, whose
// picture row is `row` (levels 0..15). A row's columns are spread evenly
// over each channel's picture words.
double AptWordValue(std::span<const std::uint8_t> row, std::size_t line, std::size_t word);

}  // namespace orvex::receiver
