// The HF fax interface: the audio mixed down around the middle of black
// and white, low-passed with linear phase and decimated, its frequency
// taken from the phase steps as the audio's own phase moves (slips back
// through fading nulls included), smoothed a little, then over about three
// of the station's pixels without blurring the picture's steps and lines,
// and regenerated as clean edges whose phase may fall back as the audio's
// does, a cycle ending at each sharp step of thin stripes and lines. It keeps the thin lines that
// run through a fading signal's nulls, which the fm interface loses, and the noise out of the
// paper, which the squarer lets in. Every stage's delay is taken back, so that the edges come at
// the audio's own times.
#pragma once

#include <vector>

#include "platform/receiver/dsp/complex_mixer.h"
#include "platform/receiver/dsp/edge_preserving_smoother.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/hf/frequency_low_pass.h"
#include "platform/receiver/hf/linear_phase_low_pass.h"
#include "platform/receiver/hf/phase_discriminator.h"
#include "platform/receiver/hf/step_aligned_regenerator.h"

namespace orvex::receiver {

struct HfParams {
  double sample_rate_hz = 11025;
  double black_hz = 1500;
  double white_hz = 2300;
  double lines_per_minute = 120;
};

class HfInterface : public ReceiverInterface {
 public:
  explicit HfInterface(const HfParams& params);
  void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) override;
  void Reset() override;

 private:
  static constexpr std::size_t kBlockSamples = 1024;

  ComplexMixer mixer_;
  LinearPhaseLowPass low_pass_;
  PhaseDiscriminator discriminator_;
  FrequencyLowPass jitter_;
  EdgePreservingSmoother smoother_;
  StepAlignedRegenerator regenerator_;
  std::vector<IqSample> mixed_;
  std::vector<IqSample> baseband_;
  std::vector<float> frequency_;
  std::vector<float> smoothed_;
};

}  // namespace orvex::receiver
