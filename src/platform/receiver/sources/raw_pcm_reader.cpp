#include "platform/receiver/sources/raw_pcm_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/stop/stop_wait.h"

namespace orvex::receiver {
namespace {

constexpr float kFullScale = 32768.0f;

}  // namespace

std::unique_ptr<RawPcmReader> RawPcmReader::Open(const std::string& path, double sample_rate_hz,
                                                 Status& error, const stop::StopToken* stop) {
  if (!(sample_rate_hz > 0)) {
    error = Status::Failed("raw audio \"" + path + "\" needs a sample rate above 0");
    return nullptr;
  }
  if (path == "-")
    return std::unique_ptr<RawPcmReader>(
        new RawPcmReader(STDIN_FILENO, false, sample_rate_hz, "standard input", stop));
  // Non-blocking, so that opening a FIFO does not wait for its writer; the
  // reads wait for data (and the stop) with poll.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Status::FromErrno(errno, "cannot open raw audio file \"" + path + "\"");
    return nullptr;
  }
  return std::unique_ptr<RawPcmReader>(new RawPcmReader(fd, true, sample_rate_hz, path, stop));
}

RawPcmReader::RawPcmReader(int fd, bool owned, double sample_rate_hz, std::string path,
                           const stop::StopToken* stop)
    : fd_(fd), owned_(owned), sample_rate_hz_(sample_rate_hz), path_(std::move(path)), stop_(stop) {
  struct stat info {};
  rewindable_ = owned_ && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
}

bool RawPcmReader::Rewind() {
  if (!rewindable_ || !status_) return false;
  if (lseek(fd_, 0, SEEK_SET) != 0) {
    status_ = Status::FromErrno(errno, "reading raw audio \"" + path_ + "\" again");
    return false;
  }
  // A stop that came stays final.
  ended_ = stop_ != nullptr && stop_->stopped();
  odd_byte_pending_ = false;
  return true;
}

RawPcmReader::~RawPcmReader() {
  if (owned_) close(fd_);
}

std::size_t RawPcmReader::Read(std::span<float> out) {
  if (out.empty() || ended_ || !status_) return 0;
  bytes_.resize(out.size() * 2);
  std::size_t have = 0;
  if (odd_byte_pending_) {
    bytes_[0] = odd_byte_;
    have = 1;
    odd_byte_pending_ = false;
  }
  // One read that returns at least one whole sample (a pipe delivers what it
  // has; a short read is not the end).
  while (have < 2) {
    const stop::ReadResult got = stop::ReadUnlessStopped(
        stop_, fd_, std::span<std::byte>(bytes_).subspan(have, bytes_.size() - have));
    if (got.kind == stop::ReadResult::Kind::kFailed)
      status_ = Status::FromErrno(got.error, "reading raw audio \"" + path_ + "\"");
    if (got.kind != stop::ReadResult::Kind::kData) {
      // The end (or the stop) is final: a later read does not wait again.
      ended_ = true;
      return 0;
    }
    have += got.bytes;
  }
  const std::size_t samples = have / 2;
  for (std::size_t i = 0; i < samples; ++i) {
    const auto value =
        static_cast<std::int16_t>(std::to_integer<unsigned>(bytes_[2 * i]) |
                                  (std::to_integer<unsigned>(bytes_[2 * i + 1]) << 8));
    out[i] = static_cast<float>(value) / kFullScale;
  }
  if (have % 2) {
    odd_byte_ = bytes_[have - 1];
    odd_byte_pending_ = true;
  }
  return samples;
}

}  // namespace orvex::receiver
