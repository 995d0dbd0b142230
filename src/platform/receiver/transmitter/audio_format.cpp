/*
 * Turns a file name's extension into a libsndfile format code and confirms that the library
 * accepts it for mono audio at the given rate. A small table of preferred formats is looked up
 * first, and libsndfile's own list is searched when the table has no entry. Both routes end in the
 * same check, so a returned format has passed it at that rate.
 */
#include "platform/receiver/transmitter/audio_format.h"

#include <sndfile.h>

#include <array>
#include <cctype>
#include <cmath>

namespace orvex::receiver {
namespace {

// Extensions whose format is not simply the one libsndfile lists them
// under with 16-bit samples.
struct Named {
  std::string_view extension;
  int format;
};
constexpr std::array<Named, 7> kNamed{{
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    {"raw", SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE},
}};

// Asks the library without opening a file. The rate is rounded to a whole number because SF_INFO
// holds an integer.
bool Writable(int format, double sample_rate_hz) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(sample_rate_hz));
  info.channels = 1;
  info.format = format;
  return sf_format_check(&info) == SF_TRUE;
}

// libsndfile's own list: the major format whose extension this is, with
// 16-bit samples, or else the first subtype it takes.
std::optional<int> ListedFormat(const std::string& extension, double sample_rate_hz) {
  int majors = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &majors, sizeof majors);
  int subtypes = 0;
  sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &subtypes, sizeof subtypes);
  for (int m = 0; m < majors; ++m) {
    SF_FORMAT_INFO major{};
    // The field carries the list index into the call and the format code out of it, so it must be
    // set again for each entry.
    major.format = m;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &major, sizeof major);
    if (!major.extension || extension != major.extension) continue;
    if (Writable(major.format | SF_FORMAT_PCM_16, sample_rate_hz))
      return major.format | SF_FORMAT_PCM_16;
    for (int s = 0; s < subtypes; ++s) {
      SF_FORMAT_INFO subtype{};
      subtype.format = s;
      sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &subtype, sizeof subtype);
      if (Writable(major.format | subtype.format, sample_rate_hz))
        return major.format | subtype.format;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<AudioFormat> AudioFormatForName(std::string_view path, double sample_rate_hz) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "/tmp/run.1/audio" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string extension(path.substr(dot + 1));
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::optional<int> format;
  for (const Named& named : kNamed)
    if (named.extension == extension) format = named.format;
  // A table entry that libsndfile refuses does not fall back to the list; the name is then
  // rejected below.
  if (!format) format = ListedFormat(extension, sample_rate_hz);
  if (!format || !Writable(*format, sample_rate_hz)) return std::nullopt;
  return AudioFormat{*format, extension};
}

AudioFormat WavFormat() {
  return {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav"};
}

}  // namespace orvex::receiver
