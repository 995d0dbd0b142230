#include "platform/receiver/transmitter/cloud_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

// A few slanting waves of long wavelength; their sum swells and thins like
// a field of clouds.
struct Wave {
  double wavelength_px;
  double angle_rad;
  double phase_rad;
};
constexpr std::array<Wave, 4> kWaves{{
    {410, 0.3, 0.0},
    {290, 1.9, 1.1},
    {230, 2.8, 2.3},
    {170, 4.4, 0.7},
}};

}  // namespace

FaxPicture CloudPicture() {
  FaxPicture picture = UniformPicture(kCloudPictureWidth, kCloudPictureHeight, kBlackLevel);
  for (std::size_t y = 0; y < kCloudPictureHeight; ++y) {
    for (std::size_t x = 0; x < kCloudPictureWidth; ++x) {
      double sum = 0;
      for (const Wave& w : kWaves) {
        const double along = static_cast<double>(x) * std::cos(w.angle_rad) +
                             static_cast<double>(y) * std::sin(w.angle_rad);
        sum += std::sin(2 * std::numbers::pi * along / w.wavelength_px + w.phase_rad);
      }
      // The sum lies within -4..4 and mostly within -2..2.
      const double brightness = std::clamp(0.5 + sum / 4.5, 0.0, 1.0);
      picture.rows[y][x] = static_cast<std::uint8_t>(std::lround(brightness * kWhiteLevel));
    }
  }
  return picture;
}

}  // namespace orvex::receiver
