// The built-in test transmitter: a complete fax transmission synthesised as
// audio, by a continuous-phase FM oscillator (HF radio-fax) or as the
// amplitude of a 2400 Hz subcarrier (the weather satellites' AM).
//
//   start tone  black and white alternating at 300 Hz (or 675 Hz)
//   phasing     whole lines: a pulse of 5% of the line in the phasing colour
//               at the line start, the rest in the other colour
//   picture     one line per picture row, the row spread evenly over the line
//               time, each level's frequency linear between black and white
//   stop tone   black and white alternating at 450 Hz or 200 Hz
//
// In the APT line format each picture row becomes one satellite line of 2080
// words with its sync bursts and telemetry (apt_line.h); it is sent without
// tones or phasing.
//
// White noise at a given signal-to-noise ratio and an error of the
// transmitter's clock (its lines and tones all a little fast or slow) make
// the signal less perfect. The transmitter is a sample reader, so it can be
// written to a file or feed the squarer directly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/receiver/sources/sample_reader.h"
#include "platform/receiver/transmitter/fax_picture.h"

namespace orvex::receiver {

enum class PhasingColour { kBlack, kWhite };  // the colour of the short pulse
enum class StopTone { kOff, k450Hz, k200Hz };
enum class Modulation { kFm, kAm };
enum class LineFormat { kFax, kApt };

inline constexpr double kAmCarrierHz = 2400;
// The satellites' modulation depth: black is 7% of white's amplitude.
inline constexpr double kAmModulationIndex = 0.87;

struct TransmitterParams {
  double lines_per_minute = 120;
  double black_hz = 1500;
  double white_hz = 2300;
  PhasingColour phasing_colour = PhasingColour::kWhite;
  bool start_tone = true;
  double start_tone_hz = 300;  // 675 before an IOC 288 transmission
  StopTone stop_tone = StopTone::k450Hz;
  double sample_rate_hz = 11025;
  // kFm: black_hz to white_hz; kAm: the 2400 Hz subcarrier's amplitude from
  // its black depth to `amplitude`.
  Modulation modulation = Modulation::kFm;
  LineFormat line_format = LineFormat::kFax;
  // White noise over the whole audio band, against the power of a steady
  // carrier of `amplitude`; none when empty.
  std::optional<double> snr_db;
  double clock_error_ppm = 0;                // positive: the transmitter's clock runs fast
  std::optional<std::uint32_t> random_seed;  // empty: a different noise every time
  double start_tone_s = 5;
  double phasing_s = 30;  // rounded to whole lines; 0 sends no phasing
  double stop_tone_s = 5;
  double amplitude = 0.5;  // peak, full scale 1
  // Send the transmission again and again, with a steady black carrier of
  // `repeat_gap_s` in between, as a station on the air does.
  bool repeat = false;
  double repeat_gap_s = 10;
};

// A polar-orbiting satellite's picture transmission: AM, the APT line format
// at two lines a second, no tones, no phasing.
TransmitterParams AptTransmitter();

// Where the parts of one transmission lie, in seconds of the transmitter's
// own clock from its start.
struct TransmissionTimeline {
  double line_s = 0;
  std::size_t phasing_lines = 0;
  double phasing_start_s = 0;
  double picture_start_s = 0;
  double stop_tone_start_s = 0;
  double end_s = 0;    // after the stop tone
  double cycle_s = 0;  // end_s plus the gap, when repeating
};

class Transmitter : public SampleReader {
 public:
  // Null with `error` set when the parameters or the picture cannot be sent
  // (no lines per minute, no width, a row of the wrong width, ...).
  static std::unique_ptr<Transmitter> Create(const TransmitterParams& params, FaxPicture picture,
                                             Status& error);

  double sample_rate_hz() const override { return params_.sample_rate_hz; }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return no_error_; }

  const TransmissionTimeline& timeline() const { return timeline_; }
  // Samples of one transmission (without repeats).
  std::int64_t transmission_samples() const;
  // What is sent at transmitter time `t_s` (seconds from the start): the
  // brightness from 0 (black) to 1 (white), and what it becomes in FM and
  // in AM.
  double ValueAt(double t_s) const;
  double FrequencyAt(double t_s) const;
  double EnvelopeAt(double t_s) const;

 private:
  Transmitter(const TransmitterParams& params, FaxPicture picture);
  double PictureValue(double t_s) const;

  TransmitterParams params_;
  FaxPicture picture_;
  TransmissionTimeline timeline_;
  double clock_factor_;  // transmitter seconds per true second
  double noise_sigma_ = 0;
  std::mt19937 random_;
  std::normal_distribution<double> normal_;
  std::int64_t next_sample_ = 0;
  double phase_ = 0;  // radians, 0..2 pi
  Status no_error_;
};

}  // namespace orvex::receiver
