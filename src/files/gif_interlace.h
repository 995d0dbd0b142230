// The order in which an interlaced GIF image stores its rows: four passes
// over the image's height, every 8th row from row 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex {

inline constexpr std::size_t kGifInterlacePasses = 4;

struct GifStoredRow {
  std::uint16_t row = 0;   // the row's place in the picture, 0 = top
  std::size_t pass = 0;    // 0 to 3
  bool last_pass = false;  // rows of this pass come last in the file
};

class GifInterlace {
 public:
  explicit GifInterlace(std::uint16_t height) : height_(height) {}
  // Where the next stored line belongs; false once every row has come.
  bool Next(GifStoredRow& stored);

 private:
  std::uint32_t height_;
  std::size_t pass_ = 0;
  std::uint32_t row_ = 0;
};

}  // namespace orvex
