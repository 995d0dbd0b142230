// Each format's load steps for the file driver's frame, made afresh for one
// load: what the loaders run on the page, and what a reader without the page
// (image_reader.h) runs too.
#pragma once

#include <cstdint>
#include <memory>

#include "files/file_driver.h"

namespace orvex {

std::unique_ptr<LoadSteps> MakeFigLoadSteps();
std::unique_ptr<LoadSteps> MakeGifLoadSteps();
std::unique_ptr<LoadSteps> MakeTifLoadSteps();

// The steps of the format with image-format code `format` (kFormatGif,
// kFormatFig, kFormatTif, as SaveFormat holds them); FIG's for any other.
std::unique_ptr<LoadSteps> LoadStepsFor(std::uint8_t format);

}  // namespace orvex
