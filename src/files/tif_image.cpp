// TIF's steps in the file driver's frames. The palette is not stored: a
// loaded picture shows in the grey ramp, applied whatever the caller asks.
#include <memory>

#include "files/file_driver.h"
#include "files/format_steps.h"
#include "files/image_load_save.h"
#include "files/tif_format.h"

namespace orvex {

namespace {

// Lives for one load: HeaderStep fills info_, which LineLoop needs to find the strips, so the
// header step must run first on the same object.
class TifLoad final : public LoadSteps {
 public:
  std::uint16_t HeaderStep(ImageByteSource& file, std::uint16_t& lines,
                           RgbPalette& palette) override {
    const std::uint16_t code = ReadTifHeader(file, info_);
    if (code != 0) return code;
    // Set only once the header is accepted; after a failure this step leaves lines and palette as
    // they came in.
    lines = info_.Height;
    palette = GreyRampPalette;
    return 0;
  }
  bool AlwaysApplyPalette() const override { return true; }
  std::uint16_t LineLoop(ImageByteSource& file, PictureLineSink& lines) override {
    return ReadTifLines(file, info_, lines);
  }

 private:
  TiffInfo info_;
};

class TifSave final : public SaveSteps {
 public:
  std::uint16_t HeaderStep(ImageByteSink& file, std::uint16_t lines, const RgbPalette&) override {
    // The header states the strip size from this count, so LineLoop must be given the same one:
    // 350 lines give 640 * 350 / 2 = 112000 bytes, written as 320 a line.
    return WriteTifHeader(file, kPictureWidth, lines);
  }
  std::uint16_t LineLoop(ImageByteSink& file, PictureLineSource& lines,
                         std::uint16_t count) override {
    return WriteTifLines(file, lines, count);
  }
};

}  // namespace

std::unique_ptr<LoadSteps> MakeTifLoadSteps() {
  return std::make_unique<TifLoad>();
}

std::uint16_t LoadTifImage(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette) {
  TifLoad steps;
  return RunLoadFrame(name, applyPalette, palette, steps);
}

std::uint16_t SaveTifImage(std::string_view name, std::uint16_t offset, const RgbPalette& palette) {
  TifSave steps;
  return RunSaveFrame(name, ".TIF", offset, palette, steps);
}

}  // namespace orvex
