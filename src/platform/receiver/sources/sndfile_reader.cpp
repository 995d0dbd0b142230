/*
 * Reads an audio file as floats through libsndfile, keeping the first channel. Open sorts the path
 * into a regular file, which libsndfile opens itself, or a stream, which passes through a
 * StreamRelay thread; both end in one SNDFILE that Read and Rewind share. The first failure is
 * kept in status_, after which Read gives 0 and Rewind false. On the way out the SNDFILE is closed
 * before the relay.
 */
#include "platform/receiver/sources/sndfile_reader.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orvex::receiver {
namespace {

SNDFILE* AsFile(void* file) {
  return static_cast<SNDFILE*>(file);
}

// A stream's SNDFILE, read through a relay that waits on the stop.
SNDFILE* OpenStream(const std::string& path, SF_INFO& info, const stop::StopToken* stop,
                    std::unique_ptr<StreamRelay>& relay, Status& error) {
  // Non-blocking, so that opening a FIFO does not wait for its writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Status::FromErrno(errno, "cannot open audio file \"" + path + "\"");
    return nullptr;
  }
  // The relay takes fd over even when Start fails, so it is not closed here.
  relay = StreamRelay::Start(fd, stop, error);
  if (!relay) return nullptr;
  // SF_TRUE makes sf_close close the socket end too; having been taken, it is no longer closed by
  // the relay.
  SNDFILE* file = sf_open_fd(relay->TakeReadingEnd(), SFM_READ, &info, SF_TRUE);
  if (!file) {
    error =
        Status::Failed(stop != nullptr && stop->stopped()
                           ? "audio file \"" + path + "\": stopped before its start could be read"
                           : "cannot open audio file \"" + path + "\": " + sf_strerror(nullptr));
    relay.reset();
  }
  return file;
}

// Samples stored as they are, which a second reading gives bit for bit (a
// compressed stream's decoder might start a little differently).
bool PlainSamples(int format) {
  // The mask drops the container: a 16-bit WAV and a 16-bit FLAC both give SF_FORMAT_PCM_16.
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsStreamPath(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a FIFO counts as a stream. A path that cannot be examined
  // gives false and is left to sf_open, which reports it.
  return path != "-" && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
         !S_ISDIR(info.st_mode);
}

std::unique_ptr<SndfileReader> SndfileReader::Open(const std::string& path, Status& error,
                                                   const stop::StopToken* stop) {
  SF_INFO info{};
  std::unique_ptr<StreamRelay> relay;
  SNDFILE* file = nullptr;
  if (IsStreamPath(path)) {
    file = OpenStream(path, info, stop, relay, error);
    if (!file) return nullptr;
  } else {
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
      error = Status::Failed("cannot open audio file \"" + path + "\": " + sf_strerror(nullptr));
      return nullptr;
    }
  }
  if (info.samplerate <= 0 || info.channels <= 0) {
    // No reader owns the handle yet. Closing it here, before the local relay is destroyed, keeps
    // the order of the destructor.
    sf_close(file);
    error = Status::Failed("audio file \"" + path + "\" has no usable sample rate or channels");
    return nullptr;
  }
  // Integer samples read as floats scaled to -1..1.
  sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  const bool rewindable = !relay && info.seekable && PlainSamples(info.format);
  return std::unique_ptr<SndfileReader>(
      new SndfileReader(file, info.samplerate, info.channels, path, std::move(relay), rewindable));
}

SndfileReader::SndfileReader(void* file, double sample_rate_hz, int channels, std::string path,
                             std::unique_ptr<StreamRelay> relay, bool rewindable)
    : file_(file),
      sample_rate_hz_(sample_rate_hz),
      channels_(channels),
      rewindable_(rewindable),
      path_(std::move(path)),
      relay_(std::move(relay)) {}

bool SndfileReader::Rewind() {
  if (!rewindable_ || !status_) return false;
  if (sf_seek(AsFile(file_), 0, SEEK_SET) == 0) return true;
  status_ =
      Status::Failed("reading audio file \"" + path_ + "\" again: " + sf_strerror(AsFile(file_)));
  return false;
}

SndfileReader::~SndfileReader() {
  // The reading end first, so that the relay's thread is not left writing.
  sf_close(AsFile(file_));
  relay_.reset();
}

std::size_t SndfileReader::Read(std::span<float> out) {
  if (out.empty() || !status_) return 0;
  sf_count_t got = 0;
  if (channels_ == 1) {
    got = sf_readf_float(AsFile(file_), out.data(), static_cast<sf_count_t>(out.size()));
    if (got > 0) return static_cast<std::size_t>(got);
  } else {
    // For 512 samples of a stereo file this makes room for 1024 floats, and sample i is taken from
    // frames_[2 * i].
    frames_.resize(out.size() * static_cast<std::size_t>(channels_));
    got = sf_readf_float(AsFile(file_), frames_.data(), static_cast<sf_count_t>(out.size()));
    for (sf_count_t i = 0; i < got; ++i)
      out[static_cast<std::size_t>(i)] = frames_[static_cast<std::size_t>(i * channels_)];
    if (got > 0) return static_cast<std::size_t>(got);
  }
  // Reached only when nothing was read: the end or an error. A relay whose input failed just
  // closes its socket, which looks like a plain end to libsndfile, so its errno is asked for
  // separately.
  if (sf_error(AsFile(file_)) != SF_ERR_NO_ERROR)
    status_ = Status::Failed("reading audio file \"" + path_ + "\": " + sf_strerror(AsFile(file_)));
  else if (relay_ && relay_->input_error() != 0)
    status_ = Status::FromErrno(relay_->input_error(), "reading audio file \"" + path_ + "\"");
  return 0;
}

}  // namespace orvex::receiver
