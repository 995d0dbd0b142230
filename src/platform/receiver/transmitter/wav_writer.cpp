#include "platform/receiver/transmitter/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvex::receiver {
namespace {

constexpr std::size_t kBlockSamples = 8192;

}  // namespace

bool WriteWav(const std::string& path, SampleReader& reader, std::int64_t max_samples,
              std::string& error, const AudioFormat& format) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(reader.sample_rate_hz()));
  info.channels = 1;
  info.format = format.sndfile_format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    error = "cannot create audio file \"" + path + "\": " + sf_strerror(nullptr);
    return false;
  }
  // Samples beyond full scale are clipped, not wrapped round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<float> block(kBlockSamples);
  std::int64_t written = 0;
  bool ok = true;
  while (written < max_samples) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(max_samples - written, static_cast<std::int64_t>(block.size())));
    const std::size_t got = reader.Read(std::span(block.data(), want));
    if (got == 0) break;
    if (sf_writef_float(file, block.data(), static_cast<sf_count_t>(got)) !=
        static_cast<sf_count_t>(got)) {
      error = "writing audio file \"" + path + "\": " + sf_strerror(file);
      ok = false;
      break;
    }
    written += static_cast<std::int64_t>(got);
  }
  if (ok && !reader.error().empty()) {
    error = reader.error();
    ok = false;
  }
  if (sf_close(file) != 0 && ok) {
    error = "closing audio file \"" + path + "\" failed";
    ok = false;
  }
  return ok;
}

bool WriteTransmissionWav(const std::string& path, TransmitterParams params, FaxPicture picture,
                          std::string& error, const AudioFormat& format) {
  params.repeat = false;
  const auto transmitter = Transmitter::Create(params, std::move(picture), error);
  if (!transmitter) return false;
  return WriteWav(path, *transmitter, transmitter->transmission_samples(), error, format);
}

}  // namespace orvex::receiver
