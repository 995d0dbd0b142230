// Writes audio to a 16-bit mono WAV file through libsndfile: the test
// transmitter as a command (picture in, fax audio out), and test fixtures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/receiver/fax_picture.h"
#include "platform/receiver/sample_reader.h"
#include "platform/receiver/transmitter.h"

namespace orvex::receiver {

// Writes the reader's samples until it ends or `max_samples` are written.
// Returns false with `error` set when the file cannot be written.
bool WriteWav(const std::string& path, SampleReader& reader, std::int64_t max_samples,
              std::string& error);

// One transmission of `picture` (a repeating transmitter is written once).
bool WriteTransmissionWav(const std::string& path, TransmitterParams params, FaxPicture picture,
                          std::string& error);

}  // namespace orvex::receiver
