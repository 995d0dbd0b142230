/*
 * Plays a recording into the station's serial line, runs the capture on it, and works out from
 * beside it what was received and when. The receiver has to be set up first, because the source
 * takes black, white and line rate from the derived parameters. While the capture waits, an idle
 * hook copies its global counters into a local record; afterwards that record, the detector's
 * final state and the page's pixels become the result.
 */
#include "support/off_air_reception.h"

#include <sndfile.h>

#include <optional>

#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/phasing_detector.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_watch.h"
#include "capture/start_wait.h"
#include "platform/pc/pit8253.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/sources/replay_source.h"
#include "screen/screen_state.h"
#include "settings/receiver_params.h"
#include "settings/settings_record.h"
#include "settings/settings_state.h"

namespace orvex::test {
namespace {

constexpr int kGreyStep = 17;  // level 15 -> 255

// Length is frames over rate, so 80000 frames at 8000 Hz give 10; an unreadable file or a zero
// rate gives 0.
double RecordingSeconds(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return 0;
  sf_close(file);
  return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
}

// The cast back from void holds only if the pointer registered with this probe is a SignalSource
// pointer exactly.
bool ReplayEnded(void* source) {
  return static_cast<receiver::SignalSource*>(source)->Ended();
}

// What the capture is doing, seen from beside it whenever it waits.
struct Progress {
  std::optional<std::uint32_t> phasing_wait_start;  // SamplesRead
  std::uint32_t read_before_run = 0;                // the last SamplesRead seen before it
  std::optional<std::uint32_t> draw_start;
  pc::MachineTime draw_start_time = 0;
};

}  // namespace

// Only these fields are written; the others keep their present values. Deriving comes last, since
// ReceiveOffAir reads the derived parameters and not the indexes.
void SetFax120Receiver(std::uint16_t black_hz, std::uint16_t white_hz) {
  SettingsRecord& s = TheSettings;
  s.LinesPerMinuteIndex = 1;
  s.CompressionIndex = 1;
  s.DutyCycleIndex = 0;
  s.XAxesIndex = 0;
  s.YAxesIndex = 0;
  s.PaletteIndex = 0;
  s.StartToneIndex = 1;
  s.StopToneIndex = 2;
  s.PhasingIndex = 2;
  s.BlackFrequency = black_hz;
  s.WhiteFrequency = white_hz;
  DeriveReceiverParams();
}

OffAirReception ReceiveOffAir(HeadlessStation& station, const std::string& path,
                              receiver::InterfaceKind interface) {
  OffAirReception r;
  r.recording_s = RecordingSeconds(path);
  // The same source `orvex decode FILE` opens, with the station's options:
  // the interface tuned to the receiver's black and white.
  receiver::SourceOptions options;
  options.interface.kind = interface;
  options.interface.black_hz = TheReceiverParams.BlackFrequency;
  options.interface.white_hz = TheReceiverParams.WhiteFrequency;
  options.interface.lines_per_minute = TheReceiverParams.LinesPerMinute;
  receiver::OpenedSource opened =
      receiver::OpenSignalSource({receiver::SourceKind::kAudioFile, path, 0}, options);
  // A failed open returns with result still 0xFF and no rows; recording_s has already been set.
  if (!opened.status) {
    r.error = opened.status.text;
    return r;
  }
  receiver::SignalSource& source = *opened.source;

  Progress progress;
  pc::Machine& machine = station.machine();
  const int hook = machine.AddIdleHook([&] {
    const bool phasing_began =
        ThePhasingDetector.pulse_run != 0 || ThePhasingDetector.other_run != 0;
    if (!progress.phasing_wait_start && phasing_began && ImageLines == 0)
      progress.phasing_wait_start = SamplesRead;
    // Overwritten at each wait until a line opens, so it ends as the last count seen before
    // drawing.
    if (ImageLines == 0) progress.read_before_run = SamplesRead;
    if (!progress.draw_start && ImageLines >= 1) {
      // The wait for the display's retrace at the end of the start wait
      // lets samples gather in the ring; the run takes them at once, so its
      // first wait comes some samples in. The ring is empty now: every
      // sample read has arrived, the last one just now.
      progress.draw_start = progress.read_before_run;
      // For example, 100 samples read since that count put the start of drawing 100 sample periods
      // before now.
      const double sample_ns = TheReceiverConfig.TicksPerSample /
                               static_cast<double>(pc::pit::kInputHz) * pc::kNanosPerSecond;
      progress.draw_start_time =
          machine.Now() -
          static_cast<pc::MachineTime>((SamplesRead - progress.read_before_run) * sample_ns);
    }
  });
  // Zero of the recording's time: draw_start_s is counted from this reading, taken just before the
  // source connects.
  const pc::MachineTime connected_at = machine.Now();
  source.Connect(machine, machine.SerialDsrLine(1));
  SetSourceEndedProbe(&ReplayEnded, &source);
  std::uint16_t pan_x = 0;
  r.result = Capture(pan_x, CaptureAspect);
  // The probe points into `opened` and the hook refers to locals, so both are withdrawn before the
  // function returns.
  SetSourceEndedProbe(nullptr, nullptr);
  source.Disconnect();
  machine.RemoveIdleHook(hook);

  r.image_lines = ImageLines;
  for (int i = 0; i < ImageLines; ++i) {
    std::vector<std::uint8_t> row(kPageWidth);
    for (int x = 0; x < kPageWidth; ++x)
      row[static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(station.PagePixel(x, ImageTop + i));
    r.rows.push_back(std::move(row));
  }

  // At 120 lines a minute a line comes to about half a second.
  const double ticks_per_line = TheReceiverConfig.TicksPerSample * PixelsPerLine;
  r.line_s = ticks_per_line / static_cast<double>(pc::pit::kInputHz);
  r.start_tone_heard = progress.phasing_wait_start.has_value();
  if (r.start_tone_heard && progress.draw_start) {
    const std::uint32_t waited = *progress.draw_start - *progress.phasing_wait_start;
    // A wait of exactly kWaitLimit samples counts as given up, and one shorter than kSkip is
    // refused so that the subtraction below cannot wrap.
    constexpr std::uint32_t kWaitLimit = PixelsPerLine * kPhasingWaitLines;
    constexpr std::uint32_t kSkip = PixelsPerLine * kPhasingSkipLines + 1;
    // A recognised line leaves the detector at the first sample of a pulse.
    r.phasing_recognised = waited != kWaitLimit && waited >= kSkip &&
                           ThePhasingDetector.pulse_run == 1 && !ThePhasingDetector.in_other_run;
    r.phasing_wait_samples = r.phasing_recognised ? waited - kSkip : waited;
  }
  if (progress.draw_start) {
    r.draw_start_s = static_cast<double>(progress.draw_start_time - connected_at) /
                     static_cast<double>(pc::kNanosPerSecond);
  }
  return r;
}

// The frame is kPageWidth wide whatever the rows hold, so no row may be longer than that; level 8
// comes out as 136.
display::Frame RowsFrame(const std::vector<std::vector<std::uint8_t>>& rows) {
  display::Frame frame;
  frame.Resize(kPageWidth, static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const auto grey = static_cast<std::uint8_t>(rows[y][x] * kGreyStep);
      frame.At(static_cast<int>(x), static_cast<int>(y)) = display::Rgb{grey, grey, grey};
    }
  return frame;
}

}  // namespace orvex::test
