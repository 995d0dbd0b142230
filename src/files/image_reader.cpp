/*
 * Opens a picture file, runs the format's header step and then its line loop on it, and passes
 * what they yield to the sink. The first nonzero code ends the work and is returned.
 */
#include "files/image_reader.h"

#include <memory>

#include "files/file_driver.h"
#include "files/format_steps.h"
#include "files/image_file.h"

namespace orvex {
namespace {

std::uint16_t ReadSteps(ImageByteSource& file, LoadSteps& steps, ImageReadSink& sink) {
  std::uint16_t lines = 0;
  RgbPalette palette{};
  if (const std::uint16_t code = steps.HeaderStep(file, lines, palette); code != 0) return code;
  sink.Begin(lines, palette);
  return lines == 0 ? 0 : steps.LineLoop(file, sink);
}

}  // namespace

std::uint16_t ReadImageFile(std::string_view name, std::uint8_t format, ImageReadSink& sink) {
  dos::DosFile file;
  std::uint16_t result = OpenImageFile(file, name, kOpenImageFile);
  if (result == 0) {
    ImageFileSource source(file);
    const std::unique_ptr<LoadSteps> steps = LoadStepsFor(format);
    result = ReadSteps(source, *steps, sink);
  }
  // Runs on every path, after a failed open too.
  CloseImageFile(file);
  return result;
}

}  // namespace orvex
