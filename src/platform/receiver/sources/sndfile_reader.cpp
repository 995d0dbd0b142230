#include "platform/receiver/sources/sndfile_reader.h"

#include <sndfile.h>

#include <algorithm>

namespace orvex::receiver {
namespace {

SNDFILE* AsFile(void* file) {
  return static_cast<SNDFILE*>(file);
}

}  // namespace

std::unique_ptr<SndfileReader> SndfileReader::Open(const std::string& path, Status& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = Status::Failed("cannot open audio file \"" + path + "\": " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.samplerate <= 0 || info.channels <= 0) {
    sf_close(file);
    error = Status::Failed("audio file \"" + path + "\" has no usable sample rate or channels");
    return nullptr;
  }
  // Integer samples read as floats scaled to -1..1.
  sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  return std::unique_ptr<SndfileReader>(
      new SndfileReader(file, info.samplerate, info.channels, path));
}

SndfileReader::SndfileReader(void* file, double sample_rate_hz, int channels, std::string path)
    : file_(file), sample_rate_hz_(sample_rate_hz), channels_(channels), path_(std::move(path)) {}

SndfileReader::~SndfileReader() {
  sf_close(AsFile(file_));
}

std::size_t SndfileReader::Read(std::span<float> out) {
  if (out.empty() || !status_) return 0;
  sf_count_t got = 0;
  if (channels_ == 1) {
    got = sf_readf_float(AsFile(file_), out.data(), static_cast<sf_count_t>(out.size()));
    if (got > 0) return static_cast<std::size_t>(got);
  } else {
    frames_.resize(out.size() * static_cast<std::size_t>(channels_));
    got = sf_readf_float(AsFile(file_), frames_.data(), static_cast<sf_count_t>(out.size()));
    for (sf_count_t i = 0; i < got; ++i)
      out[static_cast<std::size_t>(i)] = frames_[static_cast<std::size_t>(i * channels_)];
    if (got > 0) return static_cast<std::size_t>(got);
  }
  if (sf_error(AsFile(file_)) != SF_ERR_NO_ERROR)
    status_ = Status::Failed("reading audio file \"" + path_ + "\": " + sf_strerror(AsFile(file_)));
  return 0;
}

}  // namespace orvex::receiver
