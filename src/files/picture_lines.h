// The line side of the picture formats: a picture moves one page row of 640
// pixels at a time, one colour index 0..15 per byte, top row first. The file
// driver connects these to the page; tests connect them to memory.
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
};

class PictureLineSource {
 public:
  virtual ~PictureLineSource() = default;
  // Gives the next picture line.
  virtual void FetchLine(PictureLineBuffer pixels) = 0;
};

}  // namespace orvex
