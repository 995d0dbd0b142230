// A picture as the command line moves it between files: rows of colour
// indices 0..15 (on a fax, the grey level: 0 black, 15 white) and the
// palette that shows them.
#pragma once

#include "platform/receiver/transmitter/fax_picture.h"
#include "settings/rgb_palette.h"

namespace orvex {

struct IndexedPicture {
  receiver::FaxPicture pixels;
  RgbPalette palette{};
};

// The palette's 6-bit DAC values on the 8-bit scale of PNG and GIF files
// (0 -> 0, 32 -> 130, 63 -> 255), and back.
inline std::uint8_t DacToByte(std::uint8_t value) {
  return static_cast<std::uint8_t>(value * 4 + value / 16);
}
inline std::uint8_t ByteToDac(std::uint8_t value) {
  return static_cast<std::uint8_t>(value / 4);
}

}  // namespace orvex
