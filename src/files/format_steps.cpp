/*
 * Chooses the loader by format code; an unknown code goes to FIG, whose reader compares no
 * signature.
 */
#include "files/format_steps.h"

#include "settings/receiver_params.h"

namespace orvex {

std::unique_ptr<LoadSteps> LoadStepsFor(std::uint8_t format) {
  switch (format) {
    case kFormatGif:
      return MakeGifLoadSteps();
    case kFormatTif:
      return MakeTifLoadSteps();
    default:
      return MakeFigLoadSteps();
  }
}

}  // namespace orvex
