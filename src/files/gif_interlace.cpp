#include "files/gif_interlace.h"

#include <array>

namespace orvex {

namespace {

struct InterlacePass {
  std::uint16_t first_row;
  std::uint16_t step;
};

constexpr std::array<InterlacePass, kGifInterlacePasses> kPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

}  // namespace

bool GifInterlace::Next(GifStoredRow& stored) {
  // A pass that starts below the image's last row holds no rows.
  while (pass_ < kPasses.size() && row_ >= height_) {
    if (++pass_ < kPasses.size()) row_ = kPasses[pass_].first_row;
  }
  if (pass_ == kPasses.size()) return false;
  stored = GifStoredRow{.row = static_cast<std::uint16_t>(row_),
                        .pass = pass_,
                        .last_pass = pass_ + 1 == kPasses.size()};
  row_ += kPasses[pass_].step;
  return true;
}

}  // namespace orvex
