// The automatic estimate of the calibration: black and white taken from one
// received line, and the frequency range the calibration screen shows.
#pragma once

#include <cstdint>

namespace orvex {

// The frequency axis of the calibration screen and the key limits that
// follow from it.
struct DisplayRange {
  std::uint16_t DisplayMaxHz = 5000;
  std::uint16_t DisplayMinHz = 1500;
  std::uint16_t black_lower_limit = 1550;  // DisplayMinHz + 50
  std::uint16_t white_upper_limit = 4950;  // DisplayMaxHz - 50
};

struct CalibrationFrequencies {
  std::uint16_t black_hz = 0;
  std::uint16_t white_hz = 0;
};

// The 5000 Hz range above a white of 2500 Hz, else the 2500 Hz one.
DisplayRange DisplayRangeFor(std::uint16_t white_hz);

// Estimates black and white from one line: discards one frequency, then each
// new extreme of the next 639 pulls its estimate half-way towards it. 800 Hz
// and below never count as black, 5000 Hz and above never as white.
CalibrationFrequencies MeasureLine();

// MeasureLine, the range chosen from the measured white, and the two values
// moved 200 Hz inwards when they lie more than 400 Hz apart.
struct AutoCalibration {
  CalibrationFrequencies frequencies;
  DisplayRange range;
};
AutoCalibration AutoCalibrate();

}  // namespace orvex
