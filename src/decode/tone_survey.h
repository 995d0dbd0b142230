// Hearing a start tone in a reading track: the readings of a tone swing
// between black and white at the tone's rate, so nearly all of their
// variation lies at that one frequency. The share of the variation at the
// tone is measured over short windows (a Goertzel filter); a stretch of
// windows where it dominates is the tone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvex {

// The start tones of radio-fax: 300 Hz before an IOC 576 transmission, 675 Hz
// before an IOC 288 one.
inline constexpr std::uint16_t kStartTone576Hz = 300;
inline constexpr std::uint16_t kStartTone288Hz = 675;

struct HeardTone {
  std::uint16_t tone_hz = 0;
  std::size_t first_cell = 0;  // where the longest stretch of it begins
  std::size_t end_cell = 0;    // and ends
};

// The start tone heard for longest in `cells` (a reading track), if one
// is heard for at least kShortestToneSeconds.
std::optional<HeardTone> FindStartTone(std::span<const std::uint16_t> cells);

inline constexpr double kShortestToneSeconds = 1;

// The share (0..1) of the variation of the readings in `cells` that lies
// at `tone_hz`: 1 for a pure sine, about 0.8 for a square wave.
double ToneShare(std::span<const std::uint16_t> cells, double tone_hz);

}  // namespace orvex
