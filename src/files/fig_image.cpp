// FIG's steps in the file driver's frames.
#include <memory>

#include "files/fig_format.h"
#include "files/file_driver.h"
#include "files/format_steps.h"
#include "files/image_load_save.h"
#include "screen/display_driver.h"

namespace orvex {

namespace {

// The header that HeaderStep reads stays in header_ for LineLoop, so both must run in that order
// on one object.
class FigLoad final : public LoadSteps {
 public:
  std::uint16_t HeaderStep(ImageByteSource& file, std::uint16_t& lines,
                           RgbPalette& palette) override {
    const std::uint16_t code = ReadFigHeader(file, header_);
    // On failure lines and palette stay unset here; RunLoadFrame has already reset the palette, so
    // the caller's earlier colours are gone either way.
    if (code != 0) return code;
    lines = header_.Lines;
    palette = header_.Palette;
    return 0;
  }
  std::uint16_t LineLoop(ImageByteSource& file, PictureLineSink& lines) override {
    return ReadFigLines(file, header_, lines);
  }

 private:
  FigHeader header_;
};

class FigSave final : public SaveSteps {
 public:
  std::uint16_t HeaderStep(ImageByteSink& file, std::uint16_t lines,
                           const RgbPalette& palette) override {
    // The count comes clamped from RunSaveFrame: with 480 page rows and ImageTop at 10, ImageLines
    // of 500 gives 470.
    return WriteFigHeader(file, lines, palette, GetVideoMode());
  }
  std::uint16_t LineLoop(ImageByteSink& file, PictureLineSource& lines,
                         std::uint16_t count) override {
    return WriteFigLines(file, lines, count);
  }
};

}  // namespace

std::unique_ptr<LoadSteps> MakeFigLoadSteps() {
  return std::make_unique<FigLoad>();
}

std::uint16_t LoadFigImage(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette) {
  FigLoad steps;
  return RunLoadFrame(name, applyPalette, palette, steps);
}

std::uint16_t SaveFigImage(std::string_view name, std::uint16_t offset, const RgbPalette& palette) {
  FigSave steps;
  // RunSaveFrame cuts an offset above kPictureWidth down to it, and reports an ImageLines not
  // above ImageTop as kImageTooSmall before any step runs.
  return RunSaveFrame(name, ".FIG", offset, palette, steps);
}

}  // namespace orvex
