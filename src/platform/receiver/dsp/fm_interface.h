// The fm receiver interface for HF fax: the audio mixed down around the
// middle of black and white, low-passed and decimated to some 5000 samples
// a second or more, its frequency taken from the phase step, smoothed over about two
// of the station's pixels without blurring the picture's steps and lines,
// and regenerated as clean edges. Every stage delays phasing and picture
// alike.
#pragma once

#include <vector>

#include "platform/receiver/dsp/baseband_front_end.h"
#include "platform/receiver/dsp/edge_preserving_smoother.h"
#include "platform/receiver/dsp/edge_regenerator.h"
#include "platform/receiver/dsp/fm_discriminator.h"
#include "platform/receiver/dsp/receiver_interface.h"

namespace orvex::receiver {

struct FmParams {
  double sample_rate_hz = 11025;
  double black_hz = 1500;
  double white_hz = 2300;
  double lines_per_minute = 120;
};

class FmInterface : public ReceiverInterface {
 public:
  explicit FmInterface(const FmParams& params);
  void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) override;
  void Reset() override;

 private:
  static constexpr std::size_t kBlockSamples = 1024;

  BasebandFrontEnd front_end_;
  FmDiscriminator discriminator_;
  EdgePreservingSmoother smoother_;
  EdgeRegenerator regenerator_;
  std::vector<IqSample> baseband_;
  std::vector<float> frequency_;
  std::vector<float> smoothed_;
};

}  // namespace orvex::receiver
