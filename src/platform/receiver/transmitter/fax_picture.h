// A picture as the fax carries it: rows of grey levels from 0 (black) to 15
// (white), all of one width. What the test transmitter sends, and what a
// test compares a received picture with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::receiver {

inline constexpr std::uint8_t kBlackLevel = 0;
inline constexpr std::uint8_t kWhiteLevel = 15;

struct FaxPicture {
  std::size_t width = 0;
  std::vector<std::vector<std::uint8_t>> rows;  // rows[y][x]

  std::size_t height() const { return rows.size(); }
};

// A picture of `width` x `height` filled with one level.
FaxPicture UniformPicture(std::size_t width, std::size_t height, std::uint8_t level);

}  // namespace orvex::receiver
