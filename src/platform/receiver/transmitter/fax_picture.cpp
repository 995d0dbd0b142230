/*
 * Builds a picture whose rows are separate vectors, so one can be changed without the others.
 */
#include "platform/receiver/transmitter/fax_picture.h"

namespace orvex::receiver {

FaxPicture UniformPicture(std::size_t width, std::size_t height, std::uint8_t level) {
  return {width,
          std::vector<std::vector<std::uint8_t>>(height, std::vector<std::uint8_t>(width, level))};
}

}  // namespace orvex::receiver
