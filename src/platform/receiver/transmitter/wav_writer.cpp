/*
 * Pulls float samples from a reader in blocks and writes them to a mono sound file through
 * libsndfile. WriteWav holds the whole run from open to close and keeps the first failure it
 * meets. WriteTransmissionWav builds a transmitter and hands it to WriteWav as the reader, with
 * the transmission's own length as the limit.
 */
#include "platform/receiver/transmitter/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvex::receiver {
namespace {

constexpr std::size_t kBlockSamples = 8192;

}  // namespace

Status WriteWav(const std::string& path, SampleReader& reader, std::int64_t max_samples,
                const AudioFormat& format) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(reader.sample_rate_hz()));
  info.channels = 1;
  info.format = format.sndfile_format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
    return Status::Failed("cannot create audio file \"" + path + "\": " + sf_strerror(nullptr));
  // Samples beyond full scale are clipped, not wrapped round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<float> block(kBlockSamples);
  std::int64_t written = 0;
  Status status;
  while (written < max_samples) {
    // With 10000 samples allowed and full reads, the first pass asks for 8192 and the second for
    // 1808, so the limit is not overshot.
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(max_samples - written, static_cast<std::int64_t>(block.size())));
    const std::size_t got = reader.Read(std::span(block.data(), want));
    if (got == 0) break;
    if (sf_writef_float(file, block.data(), static_cast<sf_count_t>(got)) !=
        static_cast<sf_count_t>(got)) {
      status = Status::Failed("writing audio file \"" + path + "\": " + sf_strerror(file));
      break;
    }
    written += static_cast<std::int64_t>(got);
  }
  // A read of 0 can mean the end or a failure, so the reader's status decides which; a write error
  // already found is kept.
  if (status && !reader.status()) status = reader.status();
  if (sf_close(file) != 0 && status)
    status = Status::Failed("closing audio file \"" + path + "\" failed");
  return status;
}

Status WriteTransmissionWav(const std::string& path, TransmitterParams params, FaxPicture picture,
                            const AudioFormat& format) {
  // `params` is a copy, so the caller's own setting stays as it was.
  params.repeat = false;
  Status status;
  const auto transmitter = Transmitter::Create(params, std::move(picture), status);
  if (!transmitter) return status;
  return WriteWav(path, *transmitter, transmitter->transmission_samples(), format);
}

}  // namespace orvex::receiver
