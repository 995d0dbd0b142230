// The am receiver interface for the weather satellites (APT, Meteosat-style
// fax): the 2400 Hz subcarrier mixed down, low-passed and decimated, its
// envelope mapped onto 1000..5000 Hz and regenerated as clean edges. With
// the station's built-in black and white (1000 and 5000 Hz) the greys come
// out as the subcarrier's amplitude sends them.
#pragma once

#include <vector>

#include "platform/receiver/dsp/baseband_front_end.h"
#include "platform/receiver/dsp/edge_regenerator.h"
#include "platform/receiver/dsp/envelope_to_frequency.h"
#include "platform/receiver/dsp/receiver_interface.h"

namespace orvex::receiver {

inline constexpr double kSubcarrierHz = 2400;

class AmInterface : public ReceiverInterface {
 public:
  explicit AmInterface(double sample_rate_hz);
  void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) override;
  void Reset() override;

 private:
  static constexpr std::size_t kBlockSamples = 1024;

  BasebandFrontEnd front_end_;
  EnvelopeToFrequency envelope_;
  EdgeRegenerator regenerator_;
  std::vector<IqSample> baseband_;
  std::vector<float> frequency_;
};

}  // namespace orvex::receiver
