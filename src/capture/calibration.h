// The calibration screen: the live frequency trace of one picture line at a
// time on a frequency axis, with the black and white frequencies shown as
// lines that the operator moves with the keypad keys or sets automatically.
#pragma once

#include <cstdint>

namespace orvex {

// Calibrate's result when the accepted black and white are equal.
inline constexpr std::uint8_t kCalibrationEqual = 255;

// Runs the calibration screen on a receiver that StartReceiver has started.
// Returns 27 (Esc: the values keep what the start left in them, clamped to
// the shown range), 13 (Enter) or 190 (F4) with the new values stored, or 255
// when the accepted values are equal; those are then not stored, so that no
// capture runs with black equal to white.
std::uint8_t Calibrate(std::uint16_t& white, std::uint16_t& black, std::uint16_t& span);

}  // namespace orvex
