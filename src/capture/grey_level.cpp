/*
 * Converts frequencies by integer arithmetic, either to a colour level or to a calibration screen
 * row; GreyLevel feeds the next stream reading through a scale built anew on each call.
 */
#include "capture/grey_level.h"

#include "capture/sample_stream.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {

std::uint8_t FrequencyToLevel(std::uint16_t frequency_hz, const FrequencyScale& scale,
                              std::uint16_t max_colour) {
  if (scale.span_hz == 0) {
    return static_cast<std::uint8_t>(frequency_hz > scale.black_hz ? max_colour : 0);
  }
  std::uint16_t f = frequency_hz;
  // Clamping comes before the subtraction, which would wrap below black. With black 1500, span 800
  // and 15 colours, 1900 Hz gives 400 * 15 / 800 = 7, rounded down.
  if (f < scale.black_hz) {
    f = scale.black_hz;
  } else if (f > scale.white_hz) {
    f = scale.white_hz;
  }
  const std::uint32_t offset = static_cast<std::uint16_t>(f - scale.black_hz);
  return static_cast<std::uint8_t>(offset * max_colour / scale.span_hz);
}

std::uint16_t FrequencyRow(std::uint16_t frequency_hz, const FrequencyAxis& axis) {
  if (axis.max_hz == 0) return axis.baseline_row;
  const std::uint32_t height =
      static_cast<std::uint32_t>(frequency_hz) * axis.plot_height / axis.max_hz;
  return height >= axis.baseline_row ? 0 : static_cast<std::uint16_t>(axis.baseline_row - height);
}

// The span is taken as stored, so it must equal white minus black for levels to end at MaxColour.
FrequencyScale ReceiverScale() {
  return FrequencyScale{TheReceiverParams.BlackFrequency, TheReceiverParams.WhiteFrequency,
                        TheReceiverParams.FrequencySpan};
}

std::uint8_t GreyLevel() {
  return FrequencyToLevel(ReadFrequency(), ReceiverScale(), static_cast<std::uint16_t>(MaxColour));
}

}  // namespace orvex
