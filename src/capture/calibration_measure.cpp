/*
 * Reduces one line of samples to a black and a white estimate and derives the axis from the white.
 * AutoCalibrate chains the two steps.
 */
#include "capture/calibration_measure.h"

#include "capture/sample_stream.h"

namespace orvex {

namespace {

constexpr std::uint16_t kWideRangeAboveHz = 2500;
constexpr std::uint16_t kKeyLimitMarginHz = 50;
constexpr std::uint16_t kBlackStartHz = 5000;
constexpr std::uint16_t kBlackFloorHz = 800;
constexpr std::uint16_t kWhiteCeilingHz = 5000;
constexpr int kAutoMinSpanHz = 400;
constexpr int kAutoInsetHz = 200;

}  // namespace

DisplayRange DisplayRangeFor(std::uint16_t white_hz) {
  DisplayRange range;
  if (white_hz > kWideRangeAboveHz) {
    range.DisplayMaxHz = 5000;
    range.DisplayMinHz = 1500;
  } else {
    range.DisplayMaxHz = 2500;
    range.DisplayMinHz = 800;
  }
  range.black_lower_limit = static_cast<std::uint16_t>(range.DisplayMinHz + kKeyLimitMarginHz);
  range.white_upper_limit = static_cast<std::uint16_t>(range.DisplayMaxHz - kKeyLimitMarginHz);
  return range;
}

CalibrationFrequencies MeasureLine() {
  // Each estimate starts at the far end, so the first usable sample moves it: a steady 1500 takes
  // black from 5000 to 3250, then 2375, and on towards 1500.
  std::uint16_t black = kBlackStartHz;
  std::uint16_t white = 0;
  ReadFrequency();
  for (int i = 1; i < PixelsPerLine; ++i) {
    const std::uint16_t f = ReadFrequency();
    if (f < black && f > kBlackFloorHz) black = static_cast<std::uint16_t>((f + black) / 2);
    if (f > white && f < kWhiteCeilingHz) white = static_cast<std::uint16_t>((f + white) / 2);
  }
  return CalibrationFrequencies{black, white};
}

AutoCalibration AutoCalibrate() {
  AutoCalibration result;
  result.frequencies = MeasureLine();
  // The range follows the measured white, before the inset: 2600 selects the 5000 Hz axis even if
  // white then becomes 2400.
  result.range = DisplayRangeFor(result.frequencies.white_hz);
  CalibrationFrequencies& f = result.frequencies;
  // Compared as signed values: a line without any black (the estimate still
  // at 5000 Hz) must not look like a wide span.
  if (static_cast<int>(f.white_hz) - static_cast<int>(f.black_hz) > kAutoMinSpanHz) {
    // For 1500 and 2300 this gives 1700 and 2100. A span above 400 cannot be closed by two steps
    // of 200.
    f.black_hz = static_cast<std::uint16_t>(f.black_hz + kAutoInsetHz);
    f.white_hz = static_cast<std::uint16_t>(f.white_hz - kAutoInsetHz);
  }
  return result;
}

}  // namespace orvex
