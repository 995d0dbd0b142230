/*
 * Synthesises a fax or APT transmission sample by sample. Create checks the parameters and
 * picture, and the constructor then fixes a timeline of start tone, phasing, picture, stop tone
 * and gap. Read turns its sample counter into transmitter time, ValueAt finds the brightness due
 * at that time, and FrequencyAt or EnvelopeAt turns it into FM or AM. The value functions keep no
 * state, while the sample counter, oscillator phase and noise generator advance with each Read and
 * carry over to the next.
 */
#include "platform/receiver/transmitter/transmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/receiver/transmitter/apt_line.h"

namespace orvex::receiver {
namespace {

constexpr double kPhasingPulseOfLine = 0.05;
constexpr double kTwoPi = 2 * std::numbers::pi;

double StopToneHz(StopTone tone) {
  switch (tone) {
    case StopTone::k450Hz:
      return 450;
    case StopTone::k200Hz:
      return 200;
    case StopTone::kOff:
      break;
  }
  return 0;
}

std::string CheckParams(const TransmitterParams& p, const FaxPicture& picture) {
  // The comparison is written as a negation so that NaN, which fails every comparison, is rejected
  // as well.
  if (!(p.lines_per_minute > 0)) return "the lines per minute must be above 0";
  if (!(p.sample_rate_hz >= 1000)) return "the sample rate must be at least 1000 Hz";
  // White may lie below black, so the higher of the two is what must stay under half the sample
  // rate.
  const double highest =
      p.modulation == Modulation::kAm ? kAmCarrierHz : std::max(p.black_hz, p.white_hz);
  if (!(p.black_hz > 0 && p.white_hz > 0) || highest >= p.sample_rate_hz / 2)
    return p.modulation == Modulation::kAm
               ? "the AM carrier must lie below half the sample rate"
               : "the black and white frequencies must lie between 0 and half the sample rate";
  if (p.start_tone && !(p.start_tone_hz > 0)) return "the start tone must be above 0 Hz";
  if (p.start_tone_s < 0 || p.phasing_s < 0 || p.stop_tone_s < 0 || p.repeat_gap_s < 0)
    return "durations cannot be negative";
  if (!(std::fabs(p.clock_error_ppm) < 1e5)) return "the clock error is out of range";
  if (!(p.amplitude > 0 && p.amplitude <= 1)) return "the amplitude must lie in 0..1";
  if (p.snr_db && !std::isfinite(*p.snr_db)) return "the signal-to-noise ratio must be a number";
  if (picture.width == 0) return "the picture has no width";
  for (const auto& row : picture.rows)
    if (row.size() != picture.width) return "the picture's rows differ in width";
  return {};
}

// Black and white are the extremes; a grey between them is sent in the
// middle of the band that a receiver maps to that level (level k covers
// k/15 to (k+1)/15 of the span), so a receiver that reads a little low or
// high still shows the grey it was sent.
double LevelValue(std::uint8_t level) {
  if (level == kBlackLevel) return 0;
  if (level >= kWhiteLevel) return 1;
  // Level 7 gives 7.5 / 15 = 0.5, the middle of its band from 7/15 to 8/15.
  return (level + 0.5) / kWhiteLevel;
}

// White for the first half of each cycle of the tone, black for the second.
double ToneValue(double t_s, double tone_hz) {
  const double cycles = t_s * tone_hz;
  return cycles - std::floor(cycles) < 0.5 ? 1 : 0;
}

}  // namespace

TransmitterParams AptTransmitter() {
  TransmitterParams params;
  params.lines_per_minute = kAptLinesPerMinute;
  params.modulation = Modulation::kAm;
  params.line_format = LineFormat::kApt;
  params.start_tone = false;
  params.phasing_s = 0;
  params.stop_tone = StopTone::kOff;
  return params;
}

std::unique_ptr<Transmitter> Transmitter::Create(const TransmitterParams& params,
                                                 FaxPicture picture, Status& error) {
  // The check must come before the picture is moved; the constructor relies on its rules, such as
  // a line rate above 0 and rows of equal width.
  if (const std::string problem = CheckParams(params, picture); !problem.empty()) {
    error = Status::Failed(problem);
    return nullptr;
  }
  return std::unique_ptr<Transmitter>(new Transmitter(params, std::move(picture)));
}

// Each part starts where the one before it ends. A part that is switched off gets length zero, so
// its start coincides with the next part's and ValueAt passes over it.
Transmitter::Transmitter(const TransmitterParams& params, FaxPicture picture)
    : params_(params),
      picture_(std::move(picture)),
      clock_factor_(1 + params.clock_error_ppm * 1e-6),
      random_(params.random_seed ? *params.random_seed : std::random_device{}()) {
  TransmissionTimeline& t = timeline_;
  t.line_s = 60.0 / params.lines_per_minute;
  t.phasing_start_s = params.start_tone ? params.start_tone_s : 0;
  // At 120 lines per minute a line lasts 0.5 s, so 30 s of phasing becomes 60 lines. Whole lines
  // keep the picture's line starts in step with the phasing pulses.
  t.phasing_lines = static_cast<std::size_t>(std::lround(params.phasing_s / t.line_s));
  t.picture_start_s = t.phasing_start_s + static_cast<double>(t.phasing_lines) * t.line_s;
  t.stop_tone_start_s = t.picture_start_s + static_cast<double>(picture_.height()) * t.line_s;
  t.end_s = t.stop_tone_start_s + (params.stop_tone == StopTone::kOff ? 0 : params.stop_tone_s);
  t.cycle_s = t.end_s + (params.repeat ? params.repeat_gap_s : 0);
  if (params.snr_db) {
    // A sine of peak A has mean power A * A / 2. With amplitude 0.5 and 20 dB, that is 0.125 / 100
    // = 0.00125, a sigma of about 0.035.
    const double signal_power = params.amplitude * params.amplitude / 2;
    noise_sigma_ = std::sqrt(signal_power / std::pow(10.0, *params.snr_db / 10));
  }
}

std::int64_t Transmitter::transmission_samples() const {
  // The timeline is in transmitter seconds, so a fast clock (factor above 1) finishes in fewer
  // samples.
  return static_cast<std::int64_t>(
      std::ceil(timeline_.end_s / clock_factor_ * params_.sample_rate_hz));
}

double Transmitter::PictureValue(double t_s) const {
  const double lines = t_s / timeline_.line_s;
  // The limits on row, word and column catch rounding that would land one past the end. A picture
  // without rows never gets here, because its picture part has length zero.
  const auto row = std::min(static_cast<std::size_t>(lines), picture_.height() - 1);
  const double in_line = lines - std::floor(lines);
  if (params_.line_format == LineFormat::kApt) {
    const auto word =
        std::min(static_cast<std::size_t>(in_line * kAptWordsPerLine), kAptWordsPerLine - 1);
    // The APT path scales raw levels by 1/15, without the mid-band shift that LevelValue applies
    // to fax greys.
    return AptWordValue(picture_.rows[row], row, word);
  }
  const auto column = std::min(
      static_cast<std::size_t>(in_line * static_cast<double>(picture_.width)), picture_.width - 1);
  return LevelValue(picture_.rows[row][column]);
}

double Transmitter::ValueAt(double t_s) const {
  const TransmissionTimeline& t = timeline_;
  // The check on cycle_s avoids fmod by zero, which gives NaN, when all parts and the gap are
  // empty.
  if (params_.repeat && t.cycle_s > 0) t_s = std::fmod(t_s, t.cycle_s);
  if (t_s < t.phasing_start_s) return ToneValue(t_s, params_.start_tone_hz);
  if (t_s < t.picture_start_s) {
    const double in_line = std::fmod(t_s - t.phasing_start_s, t.line_s) / t.line_s;
    const bool pulse = in_line < kPhasingPulseOfLine;
    return (params_.phasing_colour == PhasingColour::kWhite) == pulse ? 1 : 0;
  }
  if (t_s < t.stop_tone_start_s) return PictureValue(t_s - t.picture_start_s);
  if (t_s < t.end_s) return ToneValue(t_s - t.stop_tone_start_s, StopToneHz(params_.stop_tone));
  return 0;  // the carrier between repeats
}

double Transmitter::FrequencyAt(double t_s) const {
  return params_.black_hz + (params_.white_hz - params_.black_hz) * ValueAt(t_s);
}

// White gives the full amplitude. Black gives (1 - 0.87) / (1 + 0.87), about 0.07 of it, so the
// subcarrier never drops to silence.
double Transmitter::EnvelopeAt(double t_s) const {
  const double m = kAmModulationIndex;
  return params_.amplitude * (1 + m * (2 * ValueAt(t_s) - 1)) / (1 + m);
}

std::size_t Transmitter::Read(std::span<float> out) {
  std::size_t n = out.size();
  // Without repeat, the count shrinks to the samples left and is 0 once the transmission is over.
  // With repeat, the whole buffer is filled each time.
  if (!params_.repeat)
    n = static_cast<std::size_t>(std::clamp<std::int64_t>(transmission_samples() - next_sample_, 0,
                                                          static_cast<std::int64_t>(n)));
  const double seconds_per_sample = clock_factor_ / params_.sample_rate_hz;
  for (std::size_t i = 0; i < n; ++i) {
    const double t_s = static_cast<double>(next_sample_++) * seconds_per_sample;
    const bool am = params_.modulation == Modulation::kAm;
    // Adding up phase steps, rather than computing the sine from time, keeps the wave continuous
    // when the frequency changes. The clock factor is part of the step, so carrier and tones shift
    // together with the line timing.
    phase_ += kTwoPi * (am ? kAmCarrierHz : FrequencyAt(t_s)) * seconds_per_sample;
    // One subtraction is enough: the frequency is below half the sample rate and the clock factor
    // below 1.1, so a step is less than 1.1 pi.
    if (phase_ >= kTwoPi) phase_ -= kTwoPi;
    double value = (am ? EnvelopeAt(t_s) : params_.amplitude) * std::sin(phase_);
    if (noise_sigma_ > 0) value += noise_sigma_ * normal_(random_);
    // Noise can push a sample beyond full scale, so it is cut to -1..1.
    out[i] = static_cast<float>(std::clamp(value, -1.0, 1.0));
  }
  return n;
}

}  // namespace orvex::receiver
