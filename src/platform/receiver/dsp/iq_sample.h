// One sample of a complex baseband signal: the audio moved down around a
// frequency by a mixer, in-phase and quadrature parts.
#pragma once

namespace orvex::receiver {

struct IqSample {
  float i = 0;
  float q = 0;
};

}  // namespace orvex::receiver
