/*
 * Opens the input word of a decode as a signal source and finds out its length and rate where they
 * can be known. For recordings, Open builds a chain: a file or PCM reader, a decimator if the rate
 * is high, a look-ahead, and a replay source that owns them all. Other sources come ready made
 * from OpenSignalSource. DecodeInput also keeps plain pointers to the look-ahead and the replay
 * source; they stay null for other sources, and the remaining methods go by that.
 */
#include "decode/decode_input.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "capture/result_text.h"
#include "platform/dos/dos_file.h"
#include "platform/receiver/sources/decimating_reader.h"
#include "platform/receiver/sources/raw_pcm_reader.h"
#include "platform/receiver/sources/sndfile_reader.h"
#include "platform/receiver/wiring/source_spec.h"

namespace orvex {

namespace {

// Raw PCM is taken as 16-bit samples of a single channel.
constexpr double kBytesPerRawSample = 2;

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// Whether the file can be opened for reading; the I/O code in words if not.
// A FIFO is only looked at: a reader that came and went would leave its
// writer without one (and a writer that finds none gets SIGPIPE).
std::string OpenProblem(const std::string& path) {
  if (receiver::IsStreamPath(path))
    return access(path.c_str(), R_OK) == 0 ? "" : ResultText(dos::IoCodeFromErrno(errno));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ResultText(dos::IoCodeFromErrno(errno));
  struct stat info {};
  // Opening a directory for reading succeeds, so only fstat tells it from a file that can be read.
  const bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  close(fd);
  return directory ? "is a directory" : "";
}

}  // namespace

std::optional<double> AudioFileRate(const std::string& path) {
  // libsndfile takes "-" for standard input; a FIFO would lose what is read
  // of it here.
  if (path == "-" || receiver::IsStreamPath(path)) return std::nullopt;
  // libsndfile wants the format field zeroed before it opens a file for reading. The struct
  // belongs to the caller, so its values stay valid after sf_close.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  sf_close(file);
  if (info.samplerate <= 0) return std::nullopt;
  return info.samplerate;
}

namespace {

double AudioFileSeconds(const std::string& path) {
  if (receiver::IsStreamPath(path)) return 0;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return 0;
  sf_close(file);
  // A frame holds one sample of every channel, so stereo does not double the length: 480000 frames
  // at 48000 a second are 10 s. 0 means not known.
  return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0;
}

bool RegularFile(const std::string& path) {
  struct stat info {};
  return path != "-" && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// 1920000 bytes at 12000 samples a second are 960000 samples, or 80 s. For anything but a regular
// file the size says nothing about the length, hence 0. The rate must not be 0.
double RawFileSeconds(const std::string& path, double rate_hz) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<double>(info.st_size) / kBytesPerRawSample / rate_hz;
}

}  // namespace

DecodeInput::~DecodeInput() = default;

double DecodeInput::ConsumedSeconds() const {
  if (!replay_) return 0;
  // Both numbers are at the rate after decimation, so the quotient is true time in the recording.
  return static_cast<double>(replay_->samples_taken()) / sample_rate_hz_;
}

void DecodeInput::SetInterface(const receiver::InterfaceParams& interface) {
  if (replay_) replay_->SetInterface(interface);
}

Status DecodeInput::ReadStatus() const {
  if (!replay_) return {};
  return replay_->status();
}

bool IsLiveInput(const std::string& text) {
  receiver::SourceSpec spec;
  // "-" is ruled out before parsing. A word that does not parse counts as not live, and Open is
  // left to report the error.
  return text != "-" && receiver::ParseSourceSpec(text, spec) && receiver::IsLiveSource(spec.kind);
}

std::optional<receiver::InterfaceKind> WiredInterface(const std::string& text) {
  receiver::SourceSpec spec;
  if (text == "-" || !receiver::ParseSourceSpec(text, spec)) return std::nullopt;
  return spec.interface;
}

std::unique_ptr<DecodeInput> DecodeInput::Open(const std::string& text,
                                               std::optional<double> rate_hz,
                                               const receiver::SourceOptions& options,
                                               Status& error) {
  receiver::SourceSpec spec;
  if (text == "-") {
    if (!rate_hz) {
      error = Status::Failed("standard input: raw 16-bit PCM needs its sample rate (--rate N)");
      return nullptr;
    }
    spec = {receiver::SourceKind::kRawPcm, "-", *rate_hz};
  } else if (Status parsed = receiver::ParseSourceSpec(text, spec); !parsed) {
    error = parsed;
    return nullptr;
  }
  std::unique_ptr<DecodeInput> made(new DecodeInput);
  DecodeInput& input = *made;
  // The user's rate only matters when libsndfile cannot read the file; otherwise the file's own
  // rate stands. AudioFileRate is also empty for a FIFO, which thus becomes raw PCM, and for a
  // missing file, which OpenProblem then reports.
  if (rate_hz && spec.kind == receiver::SourceKind::kAudioFile && !AudioFileRate(spec.path))
    spec = {receiver::SourceKind::kRawPcm, spec.path, *rate_hz, spec.interface};

  std::unique_ptr<receiver::SampleReader> reader;
  const bool standard_input = spec.path == "-";
  input.label_ = Quoted(standard_input ? "standard input" : spec.path);
  // Looked at before a reader is made, so that a missing file or a directory is reported as such
  // and not as audio that cannot be read.
  if (spec.kind == receiver::SourceKind::kAudioFile ||
      (spec.kind == receiver::SourceKind::kRawPcm && spec.path != "-")) {
    if (const std::string problem = OpenProblem(spec.path); !problem.empty()) {
      error = Status::Failed(Quoted(spec.path) + ": " + problem);
      return nullptr;
    }
  }
  if (spec.kind == receiver::SourceKind::kAudioFile) {
    Status reason;
    reader = receiver::SndfileReader::Open(spec.path, reason, options.stop);
    if (!reader) {
      error = Status::Failed(Quoted(spec.path) + ": not audio that libsndfile can read (" +
                             reason.text + ")");
      return nullptr;
    }
    input.total_s_ = AudioFileSeconds(spec.path);
  } else if (spec.kind == receiver::SourceKind::kRawPcm) {
    Status reason;
    reader = receiver::RawPcmReader::Open(spec.path, spec.sample_rate_hz, reason, options.stop);
    if (!reader) {
      error = reason;
      return nullptr;
    }
    if (spec.path != "-") input.total_s_ = RawFileSeconds(spec.path, spec.sample_rate_hz);
  }

  if (reader) {
    // A high rate is brought down first: the look-ahead and the receiver
    // interface then work on a quarter of a 48 kHz file's samples.
    if (const int factor = receiver::DecimatingReader::FactorFor(reader->sample_rate_hz());
        factor > 1)
      reader = std::make_unique<receiver::DecimatingReader>(std::move(reader), factor);
    // Taken after the decimator is in place: a 48000 Hz file brought down by 4 counts as 12000
    // from here on.
    input.sample_rate_hz_ = reader->sample_rate_hz();
    auto look_ahead = std::make_unique<receiver::LookAheadReader>(std::move(reader));
    // The address is noted before ownership moves into the replay source. Moving a unique_ptr does
    // not move the object, so the pointer holds as long as source_ does.
    input.look_ahead_ = look_ahead.get();
    auto replay = std::make_unique<receiver::ReplaySource>(
        standard_input ? "standard input" : "audio file " + input.label_, std::move(look_ahead),
        receiver::InterfaceFor(spec, options));
    // A file never keeps a read waiting: its samples are read and turned
    // into edges beside the reception. (A pipe's are read when the
    // reception needs them, so that its end never waits on a writer.)
    if (RegularFile(spec.path)) replay->ConvertAhead();
    input.replay_ = replay.get();
    input.source_ = std::move(replay);
    return made;
  }
  if (spec.kind == receiver::SourceKind::kNone) {
    error = Status::Failed("nothing to decode: the input is \"none\"");
    return nullptr;
  }
  // What is left are live sources and the test transmitter. They get no replay and no look-ahead,
  // and their length stays 0.
  receiver::OpenedSource opened = receiver::OpenSignalSource(spec, options);
  if (!opened.status) {
    error = opened.status;
    return nullptr;
  }
  // The description has to be read before the source is moved out of `opened`, which leaves the
  // pointer there null.
  input.label_ = opened.source->description();
  input.live_ = receiver::IsLiveSource(spec.kind);
  input.source_ = std::move(opened.source);
  return made;
}

}  // namespace orvex
