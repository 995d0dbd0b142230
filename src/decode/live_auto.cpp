#include "decode/live_auto.h"

#include <cmath>

#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "capture/tone_detector.h"
#include "decode/auto_receiver.h"
#include "decode/receiver_options.h"
#include "decode/tone_survey.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// The survey looks at the whole track: once a second of signal is enough.
constexpr double kSurveyEverySeconds = 1;
// Phasing lines enough to settle on; the rest refine the clock.
constexpr std::size_t kSettleLines = 12;
// A start tone followed by this long without phasing lines: the picture is
// coming without them (eight lines at 60 lpm are needed to see them).
constexpr double kNoPhasingSeconds = 12;
// A wait that hears neither tone nor phasing keeps only its last minute.
constexpr double kForgetAfterSeconds = 90;
constexpr double kKeepSeconds = 60;
// The clock is measured again while the phasing lines last, at most this
// long after the settling.
constexpr double kLongestRefineSeconds = 120;
// The capture menu takes the key-menu line at this many rows.
constexpr std::uint16_t kCaptureMenuRows = 17;
constexpr double kFractionSteps = 256;
constexpr std::uint16_t kIoc576ToneHz = kStartTone576Hz;

constexpr char kListeningMenu[] =
    "Auto: listening for the start tone and phasing : ~Esc~ to Abort, ~CR~ to Skip.";
constexpr char kToneHeardMenu[] =
    "Auto: start tone heard, listening for phasing : ~Esc~ to Abort, ~CR~ to Skip.";

double SurveyInterval() {
  return kSurveyEverySeconds * kReadTicksPerSecond;
}

std::string ToneWords(const SignalSurvey& s) {
  if (!s.start_tone) return "no start tone";
  return s.start_tone->tone_hz == kIoc576ToneHz ? "IOC 576" : "IOC 288";
}

std::string PhasingWords(const SignalSurvey& s) {
  if (!s.phasing) return "no phasing";
  return s.phasing->pulse_colour == 1 ? "phasing white" : "phasing black";
}

}  // namespace

LiveAuto::LiveAuto(AutoMemory& memory, std::string wiring_key, std::function<void()> keep)
    : memory_(memory), wiring_key_(std::move(wiring_key)), keep_(std::move(keep)) {}

LiveAuto::~LiveAuto() {
  StopSurveying();
}

void LiveAuto::Observe(void* self, std::uint16_t period) {
  static_cast<LiveAuto*>(self)->survey_->AddPeriod(period);
}

std::uint8_t LiveAuto::WaitForStart() {
  survey_.emplace(TheReceiverParams.BothEdges);
  surveyed_at_ticks_ = 0;
  refining_ = false;
  clock_of_phasing_ = false;
  clock_kept_ = false;
  settled_text_.clear();
  settled_words_.clear();
  // Until phasing says otherwise, the clock this wiring's lines were
  // straight with.
  if (const std::optional<std::int32_t> kept = memory_.ClockFor(wiring_key_))
    RetuneReceiver(*kept, TheReceiverParams.LinesPerMinute);
  SetEdgeObserver(&LiveAuto::Observe, this);

  TheCaptureStage = CaptureStage::kStartTone;
  SetSplitLine(SplitLine);
  DrawKeyMenu(0, 0, kListeningMenu);
  const std::uint8_t key = Listen();
  if (key == kKeyEsc) {
    StopSurveying();
    return kKeyEsc;
  }
  Settle();
  StartAtALine();
  if (TheReceiverParams.StopToneEnabled) InitToneDetector(TheReceiverParams.StopToneHz);
  ShowSettled();
  // A source that went quiet meanwhile leaves nothing to capture.
  if (ReceptionStopped()) return kKeyEsc;
  return 0;
}

std::uint8_t LiveAuto::Listen() {
  bool told_tone = false;
  for (;;) {
    for (int i = 0; i < PixelsPerLine; ++i)
      ReadFrequency();
    if (ReceptionStopped()) return kKeyEsc;
    if (KeyPressed()) {
      const std::uint8_t key = UpperKey(ReadKeyCode());
      if (key == kKeyEnter || key == kKeyEsc) return key;
    }
    if (static_cast<double>(survey_->ticks() - surveyed_at_ticks_) < SurveyInterval()) continue;
    surveyed_at_ticks_ = survey_->ticks();
    const SignalSurvey& s = survey_->Survey();
    if (s.phasing && (s.phasing->lines >= kSettleLines || !s.wants_more)) return 0;
    if (s.start_tone && !told_tone) {
      told_tone = true;
      TheCaptureStage = CaptureStage::kPhasing;
      DrawKeyMenu(0, 0, kToneHeardMenu);
    }
    if (s.start_tone && !s.phasing &&
        s.seconds - ReadingTrack::CellSeconds(static_cast<double>(s.start_tone->end_cell)) >
            kNoPhasingSeconds)
      return 0;
    if (!s.start_tone && !s.phasing && survey_->seconds() > kForgetAfterSeconds)
      survey_->ForgetAllBut(kKeepSeconds);
  }
}

void LiveAuto::Settle() {
  const SignalSurvey& s = survey_->Survey();
  const AutoSettled settled =
      SettleReceiver(s, kReadTicksPerSecond, ReceiverFields{}, std::string(), TheSettings);
  settled_words_ = settled.line;
  clock_of_phasing_ = survey_->StraightClockOfPhasing().has_value();
  if (!clock_of_phasing_) {
    if (const std::optional<std::int32_t> kept = memory_.ClockFor(wiring_key_)) {
      TheSettings.InternalClock = *kept;
      clock_kept_ = true;
    }
  }
  DeriveReceiverParams();
}

void LiveAuto::StartAtALine() {
  // Every sample stored so far is read, so the next one is stored one step
  // after the last: the last edge's ticks less the resampler's ticks since
  // that sample, plus the step. The track counts the same ticks.
  while (TheSampleRing.count > 0 && !ReceptionStopped())
    ReadFrequency();
  const ReceiverParams& p = TheReceiverParams;
  RetuneReceiver(p.ClockFrequency, p.LinesPerMinute);
  const SignalSurvey& s = survey_->last();
  refining_ = s.phasing && s.wants_more;
  if (!s.phasing) {
    StopSurveying();
    return;
  }
  const ResamplerState& r = TheResampler;
  const double step = r.step_whole + r.step_fraction / kFractionSteps;
  const double next_sample =
      static_cast<double>(survey_->ticks()) - r.tick_accumulator + r.current_step;
  const double first = *survey_->PulseTicks(0);
  const double line = *survey_->PulseTicks(1) - first;
  // The first line that starts at or after the next sample; the capture
  // draws each sample one pixel on, so it begins one sample into the line.
  const double lines_on = std::max(0.0, std::ceil((next_sample - first) / line));
  const double line_start = first + lines_on * line;
  const long long skip = std::llround((line_start - next_sample) / step) + 1;
  for (long long i = 0; i < skip && !ReceptionStopped(); ++i)
    ReadFrequency();
  if (!refining_) StopSurveying();
}

void LiveAuto::AfterLine() {
  if (refining_) Refine();
}

void LiveAuto::Refine() {
  if (static_cast<double>(survey_->ticks() - surveyed_at_ticks_) < SurveyInterval()) return;
  surveyed_at_ticks_ = survey_->ticks();
  const SignalSurvey& s = survey_->Survey();
  if (s.phasing) {
    const std::optional<std::int32_t> clock = survey_->StraightClockOfPhasing();
    if (clock && *clock != TheSettings.InternalClock) {
      TheSettings.InternalClock = *clock;
      DeriveReceiverParams();
      RetuneReceiver(TheReceiverParams.ClockFrequency, TheReceiverParams.LinesPerMinute);
      if (ImageLines < kCaptureMenuRows) ShowSettled();
    }
  }
  if (!s.phasing || !s.wants_more || survey_->seconds() > kLongestRefineSeconds) StopSurveying();
}

void LiveAuto::Finished(std::uint8_t /*result_key*/) {
  StopSurveying();
  if (!clock_of_phasing_) return;
  clock_of_phasing_ = false;
  memory_.Remember(wiring_key_, TheSettings.InternalClock);
  if (keep_) keep_();
}

void LiveAuto::StopSurveying() {
  SetEdgeObserver(nullptr, nullptr);
  refining_ = false;
}

void LiveAuto::ShowSettled() {
  const ReceiverParams& p = TheReceiverParams;
  const SignalSurvey& s = survey_->last();
  settled_text_ = "Auto: " + std::to_string(p.LinesPerMinute) + " lpm, " + ToneWords(s) + ", " +
                  PhasingWords(s) + ", " + std::to_string(p.BlackFrequency) + "-" +
                  std::to_string(p.WhiteFrequency) + " Hz, clock " +
                  std::to_string(TheSettings.InternalClock) + (clock_kept_ ? " (kept)" : "");
  DrawKeyMenu(0, 0, settled_text_);
}

}  // namespace orvex
