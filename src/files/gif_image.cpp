// GIF's steps in the file driver's frames: the writer with its encoder
// tables, obtained before the file is created, and the reader.
#include <algorithm>
#include <memory>
#include <optional>

#include "files/file_driver.h"
#include "files/format_steps.h"
#include "files/gif_encoder.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "files/image_load_save.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"

namespace orvex {

namespace {

class GifLoad final : public LoadSteps {
 public:
  std::uint16_t HeaderStep(ImageByteSource& file, std::uint16_t& lines,
                           RgbPalette& palette) override {
    const std::uint16_t code = ReadGifHeader(file, picture_);
    if (code != 0) return code;
    lines = picture_.Height;
    palette = picture_.Palette;
    return 0;
  }
  std::uint16_t LineLoop(ImageByteSource& file, PictureLineSink& lines) override {
    return ReadGifLines(file, picture_, lines);
  }

 private:
  GifPicture picture_;
};

class GifSave final : public SaveSteps {
 public:
  // Without both tables there is no save, and no file is created.
  std::uint16_t Prepare() override { return tables_.Obtain() ? 0 : kIoNotEnoughMemory; }
  std::uint16_t HeaderStep(ImageByteSink& file, std::uint16_t lines,
                           const RgbPalette& palette) override {
    // The page's colour count, as the palette holds it.
    const int colours = std::clamp(MaxColour + 1, 2, kPaletteColours);
    if (const std::uint16_t code = WriteGifHeader(file, lines, palette, colours); code != 0) {
      return code;
    }
    encoder_.emplace(file, tables_, GifColourBits(colours));
    return encoder_->Start();
  }
  std::uint16_t LineLoop(ImageByteSink&, PictureLineSource& lines, std::uint16_t count) override {
    return WriteGifLines(*encoder_, lines, count);
  }
  std::uint16_t ClosingStep(ImageByteSink& file) override {
    const std::uint16_t code = WriteGifClosing(*encoder_, file, GetVideoMode());
    tables_.Release();
    return code;
  }

 private:
  GifEncoderTables tables_;
  std::optional<GifEncoder> encoder_;
};

}  // namespace

std::unique_ptr<LoadSteps> MakeGifLoadSteps() {
  return std::make_unique<GifLoad>();
}

std::uint16_t LoadGifImage(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette) {
  GifLoad steps;
  return RunLoadFrame(name, applyPalette, palette, steps);
}

std::uint16_t SaveGifImage(std::string_view name, std::uint16_t offset, const RgbPalette& palette) {
  GifSave steps;
  return RunSaveFrame(name, ".GIF", offset, palette, steps);
}

}  // namespace orvex
