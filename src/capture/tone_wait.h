// Listening for a start or stop tone: the tone detector's sum is judged once
// per picture line of samples.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace orvex {

// A line whose correlation sum exceeds this (in either direction) carries the
// tone.
inline constexpr int kToneHeardSum = 160;

// Reads whole lines until the tone is heard (returns 0) or a key of
// `ending_keys` is pressed (returns that key, upper-cased). Other keys are
// read and forgotten. When the reception has stopped for want of a signal
// (see signal_watch.h) it returns the key of the set read then, else Esc.
std::uint8_t WaitForTone(std::initializer_list<std::uint8_t> ending_keys);

// The end-of-line test of a capture: whether the line just read carried the
// tone; starts the next line's sum.
bool ToneLineCheck();

}  // namespace orvex
