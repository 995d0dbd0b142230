/*
 * Synthesises a short fax transmission, replays it on a machine with a virtual clock and compares
 * the edges that reach a recording DSR line with those found by another route: squaring directly,
 * a WAV or raw file, a second connection, or conversion on a thread of its own. Samples go from a
 * transmitter or a file reader into a source, and edges come out only between Connect() and
 * Disconnect() while the machine idles. Fixed parameters and virtual time make runs repeatable, so
 * several comparisons allow no tolerance at all. Further tests take blocks straight from
 * EdgePipeline, open unusable files, and check which interface is picked for a run.
 */
#include "platform/receiver/sources/replay_source.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "platform/pc/machine.h"
#include "platform/receiver/edge_timing.h"
#include "platform/receiver/sources/edge_pipeline.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/sources/raw_pcm_reader.h"
#include "platform/receiver/sources/sndfile_reader.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/wav_writer.h"

namespace orvex::receiver {
namespace {

using testing::RecordingDsrLine;
using testing::TimedEdge;

std::filesystem::path OutputDir() {
  const std::filesystem::path dir = std::filesystem::path(ORVEX_TEST_OUTPUT_DIR) / "receiver";
  // Succeeds when the directory is already there, so any test may call this first and in any
  // order.
  std::filesystem::create_directories(dir);
  return dir;
}

// A short but complete transmission: start tone, phasing, a small picture
// and the stop tone, 6 s in all.
TransmitterParams ShortTransmission() {
  TransmitterParams p;
  p.lines_per_minute = 240;
  p.start_tone_s = 1;
  p.phasing_s = 2;
  p.stop_tone_s = 1;
  // A fixed seed lets two transmitters made separately give the same samples; the tests rely on
  // that when they compare one transmitter's edges with another's.
  p.random_seed = 5;
  return p;
}

FaxPicture SmallPicture() {
  FaxPicture picture = TestChart();
  // Eight rows at 240 lines a minute, 4 a second, take 2 s; with 1 s of start tone, 2 s of phasing
  // and 1 s of stop tone that makes the 6 s.
  picture.rows.resize(8);
  return picture;
}

std::unique_ptr<Transmitter> MakeTransmitter(
    const TransmitterParams& params = ShortTransmission()) {
  Status error;
  auto transmitter = Transmitter::Create(params, SmallPicture(), error);
  // The fatal ASSERT macros need a function returning void, so a failure is only recorded here and
  // the null pointer is still returned.
  EXPECT_TRUE(transmitter) << error.text;
  return transmitter;
}

// Clean signals need no band-pass; the edges then match the squarer's own.
SourceOptions NoBand() {
  SourceOptions options;
  options.interface = kPlainSquarer;
  return options;
}

// Connects the source at `connect_at` and runs the machine until it ends.
std::vector<TimedEdge> Replay(SignalSource& source, pc::MachineTime connect_at) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  // Moves the clock on before connecting, so that the signal's first sample falls at `connect_at`
  // and not at zero.
  machine.Spend(connect_at);
  RecordingDsrLine line;
  source.Connect(machine, line);
  // The last step may run up to 100 ms past the end of the signal. That does not show in the
  // result, because edges carry their own time stamps. A source that never ended would keep this
  // loop going for ever.
  while (!source.Ended())
    machine.Idle(100 * pc::kNanosPerMilli);
  // The source belongs to the caller and outlives the machine and the line, which are locals here,
  // so it has to let go of them before they are destroyed.
  source.Disconnect();
  return line.edges;
}

void ExpectSameEdges(const std::vector<TimedEdge>& a, const std::vector<TimedEdge>& b,
                     pc::MachineTime tolerance) {
  // Checked first so that indexing `b` by the size of `a` stays in range. A fatal failure leaves
  // only this helper; the calling test carries on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].high, b[i].high) << i;
    // The tolerance is in nanoseconds, and 0 asks for identical times.
    ASSERT_NEAR(static_cast<double>(a[i].time), static_cast<double>(b[i].time),
                static_cast<double>(tolerance))
        << i;
  }
}

TEST(ReplaySourceTest, SignalStartsAtConnectTimeAndEnds) {
  auto transmitter = MakeTransmitter();
  // Rate and length are read now because the transmitter is moved into the source below.
  const double rate = transmitter->sample_rate_hz();
  const std::int64_t samples = transmitter->transmission_samples();
  // Reading uses a transmitter up, so the expected edges come from a second, identical one. Their
  // times count from the first sample.
  const auto expected = testing::SquareAll(*MakeTransmitter());
  ReplaySource source("test", std::move(transmitter), kPlainSquarer);
  const pc::MachineTime connect_at = 1234 * pc::kNanosPerMilli;
  const auto edges = Replay(source, connect_at);
  ASSERT_EQ(edges.size(), expected.size());
  // Connecting only shifts the times, with no rounding: an edge 5 ms into the signal must come at
  // 1239 ms.
  for (std::size_t i = 0; i < edges.size(); ++i)
    ASSERT_EQ(edges[i].time, connect_at + expected[i].time);
  EXPECT_TRUE(source.Ended());
  EXPECT_EQ(source.NextEventTime(), pc::kNever);
  // Samples divided by rate is the length in seconds, so with about 6 s of signal the last edge
  // comes no later than about 7.234 s.
  EXPECT_LE(edges.back().time,
            connect_at + static_cast<pc::MachineTime>(static_cast<double>(samples) / rate * 1e9));
}

TEST(ReplaySourceTest, EachEdgeRunsAtItsOwnTime) {
  // The machine's clock stands at the edge's time stamp while it drives DSR.
  class ClockCheckingLine : public pc::DsrLine {
   public:
    explicit ClockCheckingLine(pc::Machine& machine) : machine_(machine) {}
    void SetDsr(bool, pc::MachineTime t) override {
      // Mismatches are counted, not asserted, so one late edge does not end the run and the total
      // shows how widespread the trouble is.
      if (machine_.Now() != t) ++mismatches;
      ++count;
    }
    int mismatches = 0;
    int count = 0;

   private:
    pc::Machine& machine_;
  };
  pc::Machine machine(pc::TimeBase::kVirtual);
  ClockCheckingLine line(machine);
  // Declared last and so destroyed first: the source is still connected when the test ends, and
  // the machine and line it was given must outlive it.
  ReplaySource source("test", MakeTransmitter(), kPlainSquarer);
  source.Connect(machine, line);
  machine.IdleUntil(2 * pc::kNanosPerSecond);
  // Without a lower bound the check for mismatches would also pass if no edge had come at all.
  EXPECT_GT(line.count, 3000);
  EXPECT_EQ(line.mismatches, 0);
}

TEST(ReplaySourceTest, WavFileRoundTripGivesTheSameEdges) {
  const std::string path = (OutputDir() / "round_trip.wav").string();
  Status error;
  ASSERT_TRUE((error = WriteTransmissionWav(path, ShortTransmission(), SmallPicture())))
      << error.text;
  // A WAV header states its own sample rate, so the rate given here is 0; raw PCM has no header
  // and needs one.
  const OpenedSource file = OpenSignalSource({SourceKind::kAudioFile, path, 0}, NoBand());
  ASSERT_TRUE(file.status.text.empty()) << file.status.text;
  ReplaySource direct("direct", MakeTransmitter(), kPlainSquarer);
  const pc::MachineTime connect_at = 50 * pc::kNanosPerMilli;
  // 16-bit samples move a crossing by far less than a timer tick.
  ExpectSameEdges(Replay(*file.source, connect_at), Replay(direct, connect_at), 200);
}

TEST(ReplaySourceTest, FirstChannelOfAStereoFile) {
  const std::string path = (OutputDir() / "stereo.wav").string();
  auto transmitter = MakeTransmitter();
  const auto mono = testing::ReadAll(*transmitter);
  {
    SF_INFO info{};
    info.samplerate = 11025;
    info.channels = 2;
    // Float samples come back from the file bit for bit, which is what allows the exact comparison
    // with `mono` at the end.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file);
    std::vector<float> frames;
    for (const float x : mono) {
      frames.push_back(x);
      // Interleaved after the first channel's sample. Mixing the channels, or taking the wrong
      // one, would bring the 0.9 into the result.
      frames.push_back(0.9f);  // a constant second channel
    }
    // The count is in frames, not floats: `mono.size()` frames are twice as many values in
    // `frames`.
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(file);
  }
  Status error;
  auto reader = SndfileReader::Open(path, error);
  ASSERT_TRUE(reader) << error.text;
  EXPECT_EQ(testing::ReadAll(*reader), mono);
}

TEST(ReplaySourceTest, RawPcmGivesTheSameEdgesAsTheWav) {
  const std::string wav = (OutputDir() / "raw_twin.wav").string();
  const std::string raw = (OutputDir() / "raw_twin.s16").string();
  Status error;
  ASSERT_TRUE((error = WriteTransmissionWav(wav, ShortTransmission(), SmallPicture())))
      << error.text;
  {
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file);
    std::vector<short> samples(static_cast<std::size_t>(info.frames));
    sf_read_short(file, samples.data(), info.frames);
    sf_close(file);
    std::ofstream out(raw, std::ios::binary);
    for (const short s : samples) {
      // Made unsigned so that the shift below brings in zeros. The low byte goes first, so -2,
      // which is 0xFFFE, is written as FE FF whatever the byte order of the host.
      const auto u = static_cast<unsigned short>(s);
      out.put(static_cast<char>(u & 0xFF));
      out.put(static_cast<char>(u >> 8));
    }
    out.put('\x7F');  // a stray odd byte at the end is no sample
  }
  // The rate has to equal the one in the WAV header, or all the edge times would be stretched
  // against the other replay.
  const OpenedSource from_raw = OpenSignalSource({SourceKind::kRawPcm, raw, 11025}, NoBand());
  const OpenedSource from_wav = OpenSignalSource({SourceKind::kAudioFile, wav, 0}, NoBand());
  ASSERT_TRUE(from_raw.status.text.empty()) << from_raw.status.text;
  ASSERT_TRUE(from_wav.status.text.empty()) << from_wav.status.text;
  // Both files hold the same 16-bit values, so no difference in time is allowed.
  ExpectSameEdges(Replay(*from_raw.source, 0), Replay(*from_wav.source, 0), 0);
}

TEST(ReplaySourceTest, RawPcmValuesAndRate) {
  const std::string path = (OutputDir() / "values.s16").string();
  {
    std::ofstream out(path, std::ios::binary);
    const unsigned char bytes[] = {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x40, 0x01};
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  Status error;
  auto reader = RawPcmReader::Open(path, 8000, error);
  ASSERT_TRUE(reader) << error.text;
  EXPECT_EQ(reader->sample_rate_hz(), 8000);
  // Values are divided by 32768, so 0x4000, which is 16384, gives 0.5. The lowest value gives
  // exactly -1 while the highest stays just below 1. The ninth byte has no partner and gives no
  // sample.
  EXPECT_EQ(testing::ReadAll(*reader), (std::vector<float>{-1.0f, 32767 / 32768.0f, 0.0f, 0.5f}));
  // The file is readable; the rate of 0 alone makes the open fail.
  EXPECT_FALSE(RawPcmReader::Open(path, 0, error));
}

TEST(ReplaySourceTest, RawPcmFromStandardInput) {
  // What an SDR tool pipes in: the bytes arrive on standard input.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const unsigned char bytes[] = {0x00, 0x20, 0x00, 0xE0, 0x01};
  // Five bytes fit in the pipe's buffer, so this does not block although nobody is reading yet.
  ASSERT_EQ(write(pipe_ends[1], bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  // The reader sees the end of its input only once no write end is open; with this one left open
  // it would wait for ever.
  close(pipe_ends[1]);
  // Keeps the real standard input under another descriptor, to be put back once the reader is
  // gone.
  const int saved_stdin = dup(0);
  ASSERT_EQ(dup2(pipe_ends[0], 0), 0);
  close(pipe_ends[0]);
  Status error;
  auto reader = RawPcmReader::Open("-", 11025, error);
  ASSERT_TRUE(reader) << error.text;
  const std::vector<float> samples = testing::ReadAll(*reader);
  EXPECT_TRUE(reader->status().text.empty()) << reader->status().text;
  reader.reset();  // standard input stays open
  // Clears any end-of-file mark left on the stream, which would outlast the change of descriptor
  // below.
  clearerr(stdin);
  dup2(saved_stdin, 0);
  close(saved_stdin);
  EXPECT_EQ(samples, (std::vector<float>{0.25f, -0.25f}));
}

TEST(ReplaySourceTest, ReconnectGoesOnFromTheLastEdge) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  RecordingDsrLine line;
  ReplaySource source("test", MakeTransmitter(), kPlainSquarer);
  source.Connect(machine, line);
  machine.IdleUntil(pc::kNanosPerSecond);
  source.Disconnect();
  const std::size_t before = line.edges.size();
  machine.IdleUntil(3 * pc::kNanosPerSecond);
  EXPECT_EQ(line.edges.size(), before);  // nothing while disconnected
  source.Connect(machine, line);
  machine.IdleUntil(4 * pc::kNanosPerSecond);
  ASSERT_GT(line.edges.size(), before);
  // Edges after the gap are stamped from the second connection on; none arrives late with a time
  // from the two seconds without a line.
  EXPECT_GE(line.edges[before].time, 3 * pc::kNanosPerSecond);
  // Levels alternate across the gap too. Losing or repeating a single edge would give the same
  // level twice.
  EXPECT_NE(line.edges[before].high, line.edges[before - 1].high);
}

// Converting ahead on a thread of its own changes nothing the machine sees:
// the same edges at the same times, the same samples taken as each block's
// edges are delivered, and a replay that is disconnected and connected
// again goes on where it was.
TEST(ReplaySourceTest, ConvertingAheadGivesTheSameEdgesAndTimes) {
  auto replay = [](bool ahead, bool reconnect) {
    pc::Machine machine(pc::TimeBase::kVirtual);
    RecordingDsrLine line;
    ReplaySource source("test", MakeTransmitter(), InterfaceParams{});
    if (ahead) source.ConvertAhead();
    std::vector<std::int64_t> taken;
    // Notes how many samples were taken at each machine event, so the comparison covers when
    // samples are used up and not only the edges they lead to.
    machine.SetEventObserver([&] { taken.push_back(source.samples_taken()); });
    source.Connect(machine, line);
    if (reconnect) {
      machine.IdleUntil(pc::kNanosPerSecond + 7);
      source.Disconnect();
      machine.IdleUntil(2 * pc::kNanosPerSecond);
      source.Connect(machine, line);
    }
    while (!source.Ended())
      machine.Idle(100 * pc::kNanosPerMilli);
    source.Disconnect();
    // The observer refers to `source` and `taken`, which are destroyed before `machine`, so it is
    // removed while they still exist.
    machine.SetEventObserver({});
    return std::pair{line.edges, taken};
  };
  for (const bool reconnect : {false, true}) {
    SCOPED_TRACE(reconnect ? "reconnected" : "connected once");
    const auto [edges, taken] = replay(false, reconnect);
    const auto [ahead_edges, ahead_taken] = replay(true, reconnect);
    // Makes sure a full signal is being compared, since two empty replays would match as well.
    ASSERT_GT(edges.size(), 10000u);
    ExpectSameEdges(ahead_edges, edges, 0);
    EXPECT_EQ(ahead_taken, taken);
  }
}

// An interface chosen anew half-way, while blocks wait converted ahead:
// those are delivered as the old interface found them and the new one
// reads on after them, so every sample is taken once and the edges go on
// in time.
TEST(ReplaySourceTest, ANewInterfaceWhileConvertingAheadLosesNoSample) {
  auto replay = [](bool ahead) {
    pc::Machine machine(pc::TimeBase::kVirtual);
    RecordingDsrLine line;
    ReplaySource source("test", MakeTransmitter(), InterfaceParams{});
    if (ahead) source.ConvertAhead();
    source.Connect(machine, line);
    machine.IdleUntil(pc::kNanosPerSecond);
    source.Disconnect();
    // Called between Disconnect() and Connect(), so no edges are being delivered while the
    // interface changes.
    source.SetInterface(InterfaceParams{});
    const std::size_t before = line.edges.size();
    source.Connect(machine, line);
    while (!source.Ended())
      machine.Idle(100 * pc::kNanosPerMilli);
    source.Disconnect();
    return std::tuple{line.edges, before, source.samples_taken()};
  };
  const auto [edges, before, taken] = replay(false);
  const auto [ahead_edges, ahead_before, ahead_taken] = replay(true);
  EXPECT_EQ(ahead_taken, taken);
  ASSERT_EQ(ahead_before, before);
  ASSERT_GT(ahead_edges.size(), before + 1000);
  // Up to the change both replays used the same interface on the same samples, so the times must
  // be identical.
  for (std::size_t i = 0; i < before; ++i)
    EXPECT_EQ(ahead_edges[i].time, edges[i].time);
  // After the change the new interface starts at a different sample in the two replays, because
  // blocks already converted ahead keep the old one's edges. Times are therefore only required not
  // to run backwards, and the totals to agree within 0.1%, or 10 edges in 10000.
  for (std::size_t i = 1; i < ahead_edges.size(); ++i)
    ASSERT_GE(ahead_edges[i].time, ahead_edges[i - 1].time) << i;
  // The same transmission, found by one interface or two.
  EXPECT_NEAR(static_cast<double>(ahead_edges.size()), static_cast<double>(edges.size()),
              0.001 * static_cast<double>(edges.size()));
}

// The pipeline's blocks are the ones reading and converting one block at a
// time give, whether its thread runs, is halted half-way or never starts.
TEST(EdgePipelineTest, BlocksComeInOrderWhetherOrNotTheThreadRuns) {
  constexpr std::size_t kBlock = 4096;
  auto blocks = [](int halt_after) {
    auto reader = MakeTransmitter();
    const auto interface = MakeReceiverInterface({}, reader->sample_rate_hz());
    std::vector<EdgePipeline::Block> out;
    // Declared after the reader and the interface it works on, so it is destroyed before them.
    EdgePipeline pipeline(*reader, *interface, kBlock);
    if (halt_after != 0) pipeline.Run();
    EdgePipeline::Block block;
    for (int n = 0; !block.last; ++n) {
      // With 5, the thread runs for blocks 0 to 4, is halted before block 5 and started again
      // before block 10. With 1000, neither step is reached: 66150 samples, 6 s at 11025 Hz, make
      // only about 17 blocks of 4096.
      if (n == halt_after) pipeline.Halt();
      if (n == 2 * halt_after) pipeline.Run();
      pipeline.Next(block);
      // Stores a copy, as the same `block` is filled again by the next call.
      out.push_back(block);
    }
    pipeline.Next(block);  // after the last one, the last one again
    EXPECT_TRUE(block.last);
    return out;
  };
  const std::vector<EdgePipeline::Block> inline_blocks = blocks(0);
  // More than 10 blocks are needed for the restart before block 10 to happen at all.
  ASSERT_GT(inline_blocks.size(), 10u);
  for (const int halt_after : {5, 1000}) {
    SCOPED_TRACE(halt_after);
    const std::vector<EdgePipeline::Block> threaded = blocks(halt_after);
    ASSERT_EQ(threaded.size(), inline_blocks.size());
    for (std::size_t i = 0; i < threaded.size(); ++i) {
      // Comparing block by block, not just the joined edges, also catches an edge or a sample
      // count that has moved into a neighbouring block.
      ASSERT_EQ(threaded[i].samples_read, inline_blocks[i].samples_read) << i;
      ASSERT_EQ(threaded[i].last, inline_blocks[i].last) << i;
      ASSERT_EQ(threaded[i].edges.size(), inline_blocks[i].edges.size()) << i;
      for (std::size_t k = 0; k < threaded[i].edges.size(); ++k) {
        ASSERT_EQ(threaded[i].edges[k].sample_position, inline_blocks[i].edges[k].sample_position);
        ASSERT_EQ(threaded[i].edges[k].high, inline_blocks[i].edges[k].high);
      }
    }
  }
}

struct BadFileCase {
  const char* name;
  std::string path;
};

TEST(ReplaySourceTest, UnopenableFilesGiveAMessageAndNoSignal) {
  const std::string not_audio = (OutputDir() / "not_audio.wav").string();
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // file is opened below.
  std::ofstream(not_audio) << "this is not a sound file\n";
  const std::string truncated = (OutputDir() / "truncated.wav").string();
  std::ofstream(truncated, std::ios::binary) << "RIFF";
  const BadFileCase cases[] = {
      {"missing", (OutputDir() / "no_such_file.wav").string()},
      {"not audio", not_audio},
      {"truncated", truncated},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SourceKind kind : {SourceKind::kAudioFile, SourceKind::kRawPcm}) {
      // Leaves four combinations: all three paths as audio files, and only the missing one as raw
      // PCM.
      if (kind == SourceKind::kRawPcm && c.path != cases[0].path) continue;  // raw reads anything
      const OpenedSource opened = OpenSignalSource({kind, c.path, 8000}, {});
      EXPECT_NE(opened.status.text.find(c.path), std::string::npos) << opened.status.text;
      // A failed open still hands back a source, one that can be connected and gives no edges, so
      // the caller learns of the failure from the status text and not from a null pointer.
      ASSERT_TRUE(opened.source);
      EXPECT_EQ(opened.source->description(), "none");
      pc::Machine machine(pc::TimeBase::kVirtual);
      RecordingDsrLine line;
      opened.source->Connect(machine, line);
      machine.IdleUntil(pc::kNanosPerSecond);
      EXPECT_TRUE(line.edges.empty());
      EXPECT_EQ(opened.source->NextEventTime(), pc::kNever);
      // True although no signal ever came, so a loop that waits for the end, as Replay() does,
      // stops at once.
      EXPECT_TRUE(opened.source->Ended());
      opened.source->Disconnect();
    }
  }
}

}  // namespace
}  // namespace orvex::receiver

namespace orvex::receiver {
namespace {

TEST(OpenSourceTest, TheInterfaceChosenForTheRunThenTheWiringsThenTheStations) {
  struct Case {
    const char* what;
    std::optional<InterfaceKind> wired;
    std::optional<InterfaceKind> chosen;
    InterfaceKind expected;
  };
  // The kind chosen for the run wins over the wired one, and the wired one over the kind in the
  // options. With kAm wired and kFm chosen the result is kFm; with neither, kSquarer from the
  // options stays.
  const Case cases[] = {
      {"neither", std::nullopt, std::nullopt, InterfaceKind::kSquarer},
      {"wired", InterfaceKind::kAm, std::nullopt, InterfaceKind::kAm},
      {"chosen", std::nullopt, InterfaceKind::kFm, InterfaceKind::kFm},
      {"both", InterfaceKind::kAm, InterfaceKind::kFm, InterfaceKind::kFm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SourceOptions options;
    options.interface.kind = InterfaceKind::kSquarer;
    // Set to check that replacing the kind leaves the other interface parameters as they were.
    options.interface.black_hz = 1470;
    options.chosen_interface = c.chosen;
    const InterfaceParams params =
        InterfaceFor({SourceKind::kAudioFile, "x.wav", 0, c.wired}, options);
    EXPECT_EQ(params.kind, c.expected);
    EXPECT_EQ(params.black_hz, 1470);  // tuned as the options say
  }
}

}  // namespace
}  // namespace orvex::receiver
