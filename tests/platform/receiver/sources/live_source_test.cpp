#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/pc/dsr_line.h"
#include "platform/pc/machine.h"
#include "platform/receiver/sources/live_edge_queue.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/sources/serial_dsr_source.h"
#include "platform/receiver/sources/sound_card_source.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/receiver/wiring/source_spec.h"

namespace orvex::receiver {
namespace {

TEST(SampleClockTest, TakesTheSmallestDelay) {
  // 1000 samples a second; blocks of 100 samples arrive 5 to 30 ms after
  // their last sample was taken, sample 0 lying at 1 s of host time.
  SampleClock clock(1000);
  constexpr std::int64_t kZero = 1'000'000'000;
  const std::int64_t delays_ms[] = {20, 5, 12, 18, 7, 30};
  for (int block = 1; block <= 6; ++block)
    clock.BlockArrived(block * 100, kZero + block * 100'000'000 + delays_ms[block - 1] * 1'000'000);
  // The smallest delay (5 ms) stands; the late blocks after it do not move it.
  EXPECT_EQ(clock.HostTime(0) - kZero, 5'000'000);
  EXPECT_NEAR(static_cast<double>(clock.HostTime(250.5) - clock.HostTime(0)), 250.5e6, 1);
}

// Blocks of 1024 samples at 48 kHz from a card whose clock runs `card_ppm`
// fast against the host's, most arriving within half a millisecond of the
// quickest, every tenth up to 28 ms late (a busy audio thread); from block
// `gap_block` on, the stream has lost `gap_ns` of audio.
struct ClockRun {
  double card_ppm = 0;
  std::int64_t gap_block = -1;
  std::int64_t gap_ns = 0;
};

// How far the estimate may be off before it moves.
constexpr std::int64_t kMovedByNs = 30'000'000;

// The estimate of sample 0 after each block.
std::vector<std::int64_t> RunSampleClock(const ClockRun& run, std::int64_t blocks) {
  constexpr double kRateHz = 48000;
  constexpr std::int64_t kBlock = 1024;
  constexpr std::int64_t kZero = 1'000'000'000;
  constexpr std::int64_t kSmallestDelayNs = 2'000'000;
  SampleClock clock(kRateHz);
  const double true_nanos_per_sample = 1e9 / kRateHz / (1 + run.card_ppm * 1e-6);
  std::vector<std::int64_t> zero;
  unsigned seed = 7;
  for (std::int64_t block = 1; block <= blocks; ++block) {
    const std::int64_t end = block * kBlock;
    std::int64_t taken =
        kZero +
        static_cast<std::int64_t>(std::llround(static_cast<double>(end) * true_nanos_per_sample));
    if (run.gap_block >= 0 && block >= run.gap_block) taken += run.gap_ns;
    seed = seed * 1103515245u + 12345u;
    const bool late = (seed >> 8) % 10 == 0;
    const std::int64_t arrived =
        taken + kSmallestDelayNs + (late ? seed % 28'000'000 : seed % 500'000);
    clock.BlockArrived(end, arrived);
    // A sample is timed at most 30 ms after the block that brought it.
    EXPECT_LE(clock.HostTime(static_cast<double>(end)), arrived + kMovedByNs) << "block " << block;
    zero.push_back(clock.HostTime(0));
  }
  return zero;
}

constexpr std::int64_t kBlocksAMinute = 60 * 48000 / 1024;
constexpr std::size_t kSettledBlock = 10 * 48000 / 1024;  // ten seconds

// The edges are timed on the card's own clock, as a recording made on it
// is: after the first ten seconds the estimate stands, on a card as fast
// or as slow against the host as cards are, for as long as the picture of
// a transmission takes; neither a block that comes a little sooner than
// any before nor a late one moves it (each move would break the picture).
TEST(SampleClockTest, TimesTheEdgesOnTheCardsClockWithoutMoving) {
  for (const double card_ppm : {0.0, -100.0, 100.0}) {
    SCOPED_TRACE(card_ppm);
    const std::vector<std::int64_t> zero = RunSampleClock({.card_ppm = card_ppm}, kBlocksAMinute);
    for (std::size_t i = kSettledBlock + 1; i < zero.size(); ++i)
      EXPECT_EQ(zero[i], zero[i - 1]) << "block " << i;
  }
}

// A card 100 ppm fast for ten minutes: its blocks come ever sooner, and
// once a block came 30 ms sooner than the estimate, it moves earlier by
// that, once.
TEST(SampleClockTest, MovesEarlierOnceACardFastForLongIsThatFarAhead) {
  const std::vector<std::int64_t> zero = RunSampleClock({.card_ppm = 100}, 10 * kBlocksAMinute);
  int moves = 0;
  for (std::size_t i = kSettledBlock + 1; i < zero.size(); ++i) {
    if (zero[i] == zero[i - 1]) continue;
    ++moves;
    EXPECT_NEAR(static_cast<double>(zero[i] - zero[i - 1]), -kMovedByNs, 1e6);
  }
  EXPECT_EQ(moves, 1);
}

// A stream that lost 40 ms of audio: every block comes that much later, and
// ten seconds on the estimate moves later by it, once.
TEST(SampleClockTest, MovesLaterOnceTheWholeWindowCameLater) {
  constexpr std::int64_t kGapBlock = 500;
  constexpr std::int64_t kGapNs = 40'000'000;
  const std::vector<std::int64_t> zero =
      RunSampleClock({.gap_block = kGapBlock, .gap_ns = kGapNs}, kBlocksAMinute);
  int moves = 0;
  for (std::size_t i = kSettledBlock + 1; i < zero.size(); ++i) {
    if (zero[i] == zero[i - 1]) continue;
    ++moves;
    EXPECT_GT(static_cast<std::int64_t>(i), kGapBlock + kSettledBlock - 5);  // ten seconds on
    EXPECT_NEAR(static_cast<double>(zero[i] - zero[i - 1]), static_cast<double>(kGapNs), 1e6);
  }
  EXPECT_EQ(moves, 1);
}

TEST(LiveEdgeQueueTest, KeepsOrderAndDropsTheOldestWhenFull) {
  LiveEdgeQueue queue;
  EXPECT_FALSE(queue.Front());
  for (std::size_t i = 0; i < LiveEdgeQueue::kMaxEdges + 3; ++i)
    queue.Push({static_cast<std::int64_t>(i), i % 2 == 0});
  EXPECT_EQ(queue.dropped(), 3u);
  EXPECT_EQ(queue.Front()->host_ns, 3);
  EXPECT_EQ(queue.Pop()->host_ns, 3);
  EXPECT_EQ(queue.Pop()->host_ns, 4);
  queue.Clear();
  EXPECT_FALSE(queue.Pop());
}

TEST(SoundCardSourceTest, AMissingDeviceFailsCleanly) {
  // Whether or not this machine has a sound card, this device is not there.
  Status error;
  EXPECT_FALSE(SoundCardSource::Open("orvex test: no such device", {}, error));
  EXPECT_NE(error.text.find("no such device"), std::string::npos) << error.text;
  const OpenedSource opened =
      OpenSignalSource({SourceKind::kSoundCard, "orvex test: no such device", 0}, {});
  EXPECT_FALSE(opened.status.text.empty());
  EXPECT_EQ(opened.source->description(), "none");
}

// The edges a live source drives, as the machine's DSR line receives them.
class RecordingLine : public pc::DsrLine {
 public:
  void SetDsr(bool high, pc::MachineTime t) override {
    if (!levels.empty()) in_order = in_order && t >= times.back();
    levels.push_back(high);
    times.push_back(t);
  }
  std::vector<bool> levels;
  std::vector<pc::MachineTime> times;
  bool in_order = true;
};

// A sound card's input on SDL's own audio thread, with no card needed: SDL's
// disk driver captures a file of a 1 kHz tone, as fast as it can read it.
// The edges cross from that thread to the machine's, alternating and in
// time order, two for every cycle of the tone.
TEST(SoundCardSourceTest, EdgesOfACapturedToneCrossToTheMachinesThread) {
  constexpr int kRateHz = 48000;
  constexpr double kToneHz = 1000;
  constexpr double kSeconds = 0.5;
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("orvex-sound-card-test-" + std::to_string(getpid()) + ".f32");
  {
    std::vector<float> tone(static_cast<std::size_t>(kRateHz * kSeconds));
    for (std::size_t n = 0; n < tone.size(); ++n)
      tone[n] = static_cast<float>(
          0.5 * std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(n) / kRateHz));
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(tone.data(), sizeof(float), tone.size(), out);
    std::fclose(out);
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILEIN", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  Status error;
  // Through the squarer, whose edges are the tone's own zero crossings.
  std::unique_ptr<SoundCardSource> source =
      SoundCardSource::Open("", {.kind = InterfaceKind::kSquarer}, error);
  unsetenv("SDL_AUDIODRIVER");
  if (!source) {
    std::filesystem::remove(file);
    GTEST_SKIP() << "SDL's disk audio driver cannot capture here: " << error.text;
  }
  ASSERT_EQ(source->sample_rate_hz(), kRateHz);

  pc::Machine machine(pc::TimeBase::kHost);
  RecordingLine line;
  source->Connect(machine, line);
  const std::size_t expected = static_cast<std::size_t>(2 * kToneHz * kSeconds);
  const std::int64_t give_up_ns = HostMonotonicNs() + 20 * pc::kNanosPerSecond;
  while (line.levels.size() < expected * 9 / 10 && HostMonotonicNs() < give_up_ns)
    machine.Idle();
  source->Disconnect();
  std::filesystem::remove(file);

  ASSERT_GE(line.levels.size(), expected * 9 / 10);
  EXPECT_LE(line.levels.size(), expected + 2);
  EXPECT_TRUE(line.in_order);
  for (std::size_t i = 1; i < line.levels.size(); ++i)
    ASSERT_NE(line.levels[i], line.levels[i - 1]) << "edge " << i;
}

TEST(SerialDsrSourceTest, RefusesWhatIsNotASerialPort) {
  struct Case {
    const char* path;
    const char* says;
  };
  for (const Case& c : {Case{"/dev/null", "not a serial port"},
                        Case{"/no/such/dir/ttyS0", "cannot open serial port"}}) {
    SCOPED_TRACE(c.path);
    Status error;
    EXPECT_FALSE(SerialDsrSource::Open(c.path, error));
    EXPECT_NE(error.text.find(c.says), std::string::npos) << error.text;
    EXPECT_NE(error.text.find(c.path), std::string::npos) << error.text;
    const OpenedSource opened = OpenSignalSource({SourceKind::kSerial, c.path, 0}, {});
    EXPECT_EQ(opened.status, error);
    EXPECT_TRUE(opened.source->Ended());
  }
}

TEST(StationSourcesTest, MessagesNameThePort) {
  StationWiring wiring;
  wiring.com1 = {SourceKind::kAudioFile, "/no/such/recording.wav", 0};
  wiring.com2 = {SourceKind::kNone, "", 0};
  const StationSources sources = OpenStationSources(wiring, {});
  EXPECT_EQ(sources.com1.status.text.rfind("COM1: ", 0), 0u) << sources.com1.status.text;
  EXPECT_NE(sources.com1.status.text.find("/no/such/recording.wav"), std::string::npos);
  EXPECT_TRUE(sources.com2.status.text.empty());
  EXPECT_EQ(sources.com2.source->description(), "none");
}

TEST(StationSourcesTest, DefaultTransmitterRepeats) {
  const OpenedSource opened = OpenSignalSource({SourceKind::kTransmitter, "", 0}, {});
  ASSERT_TRUE(opened.status.text.empty()) << opened.status.text;
  EXPECT_FALSE(opened.source->Ended());
  EXPECT_TRUE(StationTransmitter().repeat);
}

// The transmitter sends its standard transmission, whatever it is opened
// for, unless its wiring says otherwise.
TEST(StationSourcesTest, TheTransmitterSendsItsOwnTransmissionOrWhatItsOptionsSay) {
  const TransmitterParams standard = TransmitterFor({SourceKind::kTransmitter, "", 0}, {});
  EXPECT_EQ(standard.lines_per_minute, 120);
  EXPECT_EQ(standard.black_hz, 1500);
  EXPECT_EQ(standard.white_hz, 2300);
  EXPECT_EQ(standard.phasing_colour, PhasingColour::kWhite);
  EXPECT_EQ(standard.phasing_s, 30);
  EXPECT_TRUE(standard.start_tone);
  EXPECT_EQ(standard.start_tone_hz, 300);
  EXPECT_EQ(standard.stop_tone, StopTone::k450Hz);
  EXPECT_EQ(standard.clock_error_ppm, 0);
  EXPECT_FALSE(standard.snr_db);
  EXPECT_EQ(standard.sample_rate_hz, 11025);

  SourceSpec spec;
  ASSERT_TRUE(ParseSourceSpec(
      "transmitter,lpm=240,ioc=288,black=1000,white=5000,phasing=black,ppm=30,snr=20", spec));
  const TransmitterParams told = TransmitterFor(spec, {});
  EXPECT_EQ(told.lines_per_minute, 240);
  EXPECT_EQ(told.start_tone_hz, 675);
  EXPECT_EQ(told.black_hz, 1000);
  EXPECT_EQ(told.white_hz, 5000);
  EXPECT_EQ(told.phasing_colour, PhasingColour::kBlack);
  EXPECT_EQ(told.clock_error_ppm, 30);
  EXPECT_EQ(told.snr_db, 20);
  // 5000 Hz needs more than 11025 samples a second to be squared.
  EXPECT_EQ(told.sample_rate_hz, 44100);

  ASSERT_TRUE(ParseSourceSpec("transmitter,phasing=none", spec));
  EXPECT_EQ(TransmitterFor(spec, {}).phasing_s, 0);

  // What it sends at each moment says the same: a 240 lpm line is a
  // quarter of a second, and its black phasing pulse is black.
  Status error;
  auto transmitter = Transmitter::Create(told, UniformPicture(64, 2, kWhiteLevel), error);
  ASSERT_TRUE(transmitter) << error.text;
  EXPECT_DOUBLE_EQ(transmitter->timeline().line_s, 0.25);
  const double in_phasing = transmitter->timeline().phasing_start_s + 0.25 * 3;
  EXPECT_EQ(transmitter->FrequencyAt(in_phasing + 0.001), 1000);
  EXPECT_EQ(transmitter->FrequencyAt(in_phasing + 0.1), 5000);
}

TEST(StationSourcesTest, TransmitterPictureNeedsALoader) {
  SourceOptions options;
  EXPECT_FALSE(
      OpenSignalSource({SourceKind::kTransmitter, "chart.gif", 0}, options).status.text.empty());
  options.load_picture = [](const std::string& path, FaxPicture& picture) {
    if (path != "chart.gif") return Status::Failed("no such picture");
    picture = UniformPicture(32, 4, 7);
    return Status{};
  };
  EXPECT_TRUE(
      OpenSignalSource({SourceKind::kTransmitter, "chart.gif", 0}, options).status.text.empty());
  const OpenedSource missing =
      OpenSignalSource({SourceKind::kTransmitter, "other.gif", 0}, options);
  EXPECT_NE(missing.status.text.find("no such picture"), std::string::npos) << missing.status.text;
  EXPECT_NE(missing.status.text.find("other.gif"), std::string::npos) << missing.status.text;
}

}  // namespace
}  // namespace orvex::receiver
