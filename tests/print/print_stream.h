// Reading the hard copy's printer stream back in the tests: where each band,
// pass and dot lies in the bytes the station sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::test {

inline constexpr std::size_t kSetUpBytes = 6;   // ESC U 1, ESC 3 24
inline constexpr std::size_t kHeaderBytes = 5;  // ESC * 4 128 2
inline constexpr std::size_t kColumns = 640;
inline constexpr std::size_t kPassBytes = kHeaderBytes + kColumns + 2;  // and CR LF
inline constexpr std::size_t kBandBytes = 3 * kPassBytes;
inline constexpr int kRowsPerBand = 24;

inline std::size_t StreamBytesForBands(std::size_t bands) {
  return kSetUpBytes + bands * kBandBytes;
}

// The 4 x 4 dither matrix, rows = band row mod 4, columns = dot column mod 4.
inline constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Whether colour v (after any inversion) at band row j, column c prints.
inline bool ExpectedDot(int v, int j, int c, bool dither) {
  if (!dither) return v > 7;
  int level = v & 0x0C;
  if (level == 12) level = 16;
  return kBayer4[j % 4][c % 4] < level;
}

// The dot the stream prints at column c of printed row r (row 0 is the
// first row of the first band).
inline bool StreamDot(const std::vector<std::uint8_t>& stream, int c, int r) {
  const auto band = static_cast<std::size_t>(r / kRowsPerBand);
  const int j = r % kRowsPerBand;
  const std::size_t at = kSetUpBytes + band * kBandBytes +
                         static_cast<std::size_t>(j / 8) * kPassBytes + kHeaderBytes +
                         static_cast<std::size_t>(c);
  return (stream.at(at) & (0x80 >> (j % 8))) != 0;
}

}  // namespace orvex::test
