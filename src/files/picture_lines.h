// The line side of the picture formats: a picture moves one page row of 640
// pixels at a time, one colour index 0..15 per byte, top row first (an
// interlaced file places each line instead). The file driver connects these
// to the page; tests connect them to memory.
#pragma once

#include <cstdint>
#include <span>

namespace orvex {

inline constexpr std::uint16_t kPictureWidth = 640;  // pixels of one picture line
using PictureLineView = std::span<const std::uint8_t, kPictureWidth>;
using PictureLineBuffer = std::span<std::uint8_t, kPictureWidth>;

class PictureLineSink {
 public:
  virtual ~PictureLineSink() = default;
  // Takes the next picture line; false when no further line fits, so that a
  // reader stops there and reads nothing more.
  virtual bool StoreLine(PictureLineView pixels) = 0;
  // Takes picture line `line` (0 = top) out of turn, for a file that stores
  // its lines interlaced; false, and nothing is stored, when that line lies
  // past the last one that fits.
  virtual bool StoreLineAt(std::uint16_t line, PictureLineView pixels) = 0;
};

class PictureLineSource {
 public:
  virtual ~PictureLineSource() = default;
  // Gives the next picture line.
  virtual void FetchLine(PictureLineBuffer pixels) = 0;
};

}  // namespace orvex
