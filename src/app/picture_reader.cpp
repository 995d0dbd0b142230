#include "app/picture_reader.h"

#include "app/png_picture.h"
#include "app/result_text.h"
#include "files/fig_format.h"
#include "files/gif_reader.h"
#include "files/image_file.h"
#include "files/tif_format.h"
#include "platform/dos/dos_file.h"

namespace orvex {
namespace {

// Collects the lines a reader hands over, up to the header's line count.
class RowCollector final : public PictureLineSink {
 public:
  RowCollector(receiver::FaxPicture& pixels, std::size_t lines) : pixels_(pixels), lines_(lines) {
    pixels_.width = kPictureWidth;
    pixels_.rows.clear();
  }
  bool StoreLine(PictureLineView line) override {
    if (pixels_.rows.size() < lines_) pixels_.rows.emplace_back(line.begin(), line.end());
    return pixels_.rows.size() < lines_;
  }
  bool StoreLineAt(std::uint16_t line, PictureLineView pixels) override {
    if (line >= lines_) return false;
    if (pixels_.rows.size() <= line)
      pixels_.rows.resize(line + 1u, std::vector<std::uint8_t>(kPictureWidth));
    pixels_.rows[line].assign(pixels.begin(), pixels.end());
    return true;
  }

 private:
  receiver::FaxPicture& pixels_;
  std::size_t lines_;
};

std::uint16_t ReadFig(ImageByteSource& file, IndexedPicture& picture) {
  FigHeader header;
  if (const std::uint16_t result = ReadFigHeader(file, header); result != 0) return result;
  picture.palette = header.Palette;
  RowCollector rows(picture.pixels, header.Lines);
  return header.Lines == 0 ? 0 : ReadFigLines(file, header, rows);
}

std::uint16_t ReadGif(ImageByteSource& file, IndexedPicture& picture) {
  GifPicture gif;
  if (const std::uint16_t result = ReadGifHeader(file, gif); result != 0) return result;
  picture.palette = gif.Palette;
  RowCollector rows(picture.pixels, gif.Height);
  return gif.Height == 0 ? 0 : ReadGifLines(file, gif, rows);
}

std::uint16_t ReadTif(ImageByteSource& file, IndexedPicture& picture) {
  TiffInfo info;
  if (const std::uint16_t result = ReadTifHeader(file, info); result != 0) return result;
  picture.palette = GreyRampPalette;
  RowCollector rows(picture.pixels, info.Height);
  return ReadTifLines(file, info, rows);
}

}  // namespace

bool ReadPictureFile(const std::string& path, PictureFormat format, IndexedPicture& picture,
                     std::string& error) {
  if (format == PictureFormat::kPng) return ReadPngPicture(path, picture, error);
  dos::DosFile file;
  std::uint16_t result = OpenImageFile(file, path, kOpenImageFile);
  if (result == 0) {
    ImageFileSource source(file);
    switch (format) {
      case PictureFormat::kFig:
        result = ReadFig(source, picture);
        break;
      case PictureFormat::kGif:
        result = ReadGif(source, picture);
        break;
      case PictureFormat::kTif:
        result = ReadTif(source, picture);
        break;
      case PictureFormat::kPng:
        break;
    }
  }
  CloseImageFile(file);
  if (result == 0) return true;
  error = format == PictureFormat::kGif ? GifLoadResultText(result) : ResultText(result);
  return false;
}

}  // namespace orvex
