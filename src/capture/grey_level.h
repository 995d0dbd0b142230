// Frequency to grey level: each frequency of the sample stream becomes one of
// the 16 colour levels of the screen image, between the calibrated black
// (level 0) and white (level 15) frequencies. Also the mid frequency that
// splits the two colours for the phasing detector.
#pragma once

#include <cstdint>

namespace orvex {

// The black and white frequencies and their span, as the mapping reads them.
struct FrequencyScale {
  std::uint16_t black_hz = 0;
  std::uint16_t white_hz = 0;
  std::uint16_t span_hz = 0;  // white - black
};

// The level of one frequency on a scale: clamped to black..white, then
// (f - black) * max_colour div span. Level max_colour is reached only at
// white or above. A span of 0 (black equal to white) would divide by zero;
// such a scale thresholds instead: above black is max_colour, else 0.
std::uint8_t FrequencyToLevel(std::uint16_t frequency_hz, const FrequencyScale& scale,
                              std::uint16_t max_colour);

// The scale of the receiver parameters.
FrequencyScale ReceiverScale();

// The frequency axis of the calibration screen: 0 Hz on the baseline row,
// max_hz plot_height rows above it.
struct FrequencyAxis {
  std::uint16_t baseline_row = 0;
  std::uint16_t plot_height = 0;
  std::uint16_t max_hz = 0;
};

// The screen row of a frequency: baseline - f * plot_height div max_hz, with
// a 32-bit product. Frequencies far above the axis stay on row 0.
std::uint16_t FrequencyRow(std::uint16_t frequency_hz, const FrequencyAxis& axis);

// Takes the next frequency with ReadFrequency and maps it with the receiver
// parameters' scale and the screen's MaxColour.
std::uint8_t GreyLevel();

}  // namespace orvex
