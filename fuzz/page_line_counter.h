// A line sink for the in-memory codec fuzz targets: it reads both ends of
// every line it is given (so that a line reaching past its buffer shows) and,
// like the page, takes no more than 790 lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/picture_lines.h"

namespace orvex::fuzz {

inline constexpr std::size_t kPageLines = 790;

class PageLineCounter final : public PictureLineSink {
 public:
  bool StoreLine(PictureLineView pixels) override {
    checksum_ += pixels.front() + pixels.back();
    return ++lines_ < kPageLines;
  }
  bool StoreLineAt(std::uint16_t line, PictureLineView pixels) override {
    if (line >= kPageLines) return false;
    checksum_ += pixels.front() + pixels.back();
    ++lines_;
    return true;
  }
  std::size_t lines() const { return lines_; }
  std::uint64_t checksum() const { return checksum_; }

 private:
  std::size_t lines_ = 0;
  std::uint64_t checksum_ = 0;
};

}  // namespace orvex::fuzz
