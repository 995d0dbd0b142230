// A picture of smooth greys, like clouds seen from a satellite: every level
// from black to white, each changing into the next over many pixels. Where
// the test chart shows how sharp a reception is, this shows how clean its
// greys are.
#pragma once

#include "platform/receiver/transmitter/fax_picture.h"

namespace orvex::receiver {

inline constexpr std::size_t kCloudPictureWidth = 640;
inline constexpr std::size_t kCloudPictureHeight = 360;

FaxPicture CloudPicture();

}  // namespace orvex::receiver
