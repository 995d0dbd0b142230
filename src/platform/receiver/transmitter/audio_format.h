// Which audio file format a file name asks for, by its extension, among
// what libsndfile can write: ".wav", ".flac", ".ogg" (Vorbis), ".opus",
// ".aiff", ".mp3", ".au", ".caf", ".w64", ".raw" and the rest of its list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::receiver {

struct AudioFormat {
  int sndfile_format = 0;  // libsndfile's major format and subtype
  std::string extension;   // lower case, without the dot
};

// The format for writing mono audio at `sample_rate_hz` to `path`; empty
// when libsndfile cannot write the extension's format (or there is none).
std::optional<AudioFormat> AudioFormatForName(std::string_view path, double sample_rate_hz);

// 16-bit PCM in a WAV file.
AudioFormat WavFormat();

}  // namespace orvex::receiver
