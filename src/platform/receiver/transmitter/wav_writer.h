// Writes mono audio to a file through libsndfile (16-bit WAV unless another
// format is asked for): the test transmitter as a command (picture in, fax
// audio out), and test fixtures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/receiver/sources/sample_reader.h"
#include "platform/receiver/transmitter/audio_format.h"
#include "platform/receiver/transmitter/fax_picture.h"
#include "platform/receiver/transmitter/transmitter.h"

namespace orvex::receiver {

// Writes the reader's samples until it ends or `max_samples` are written. A
// failure when the file cannot be written or the reader failed.
Status WriteWav(const std::string& path, SampleReader& reader, std::int64_t max_samples,
                const AudioFormat& format = WavFormat());

// One transmission of `picture` (a repeating transmitter is written once).
Status WriteTransmissionWav(const std::string& path, TransmitterParams params, FaxPicture picture,
                            const AudioFormat& format = WavFormat());

}  // namespace orvex::receiver
