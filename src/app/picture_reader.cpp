/*
 * Loads a picture file into an IndexedPicture by one of two routes: PNG has a reader of its own,
 * and the other formats are streamed through a sink that fills the picture line by line. Begin has
 * to come before the lines, because until then the line count is zero and no line is stored.
 */
#include "app/picture_reader.h"

#include "app/png_picture.h"
#include "app/result_text.h"
#include "files/image_reader.h"

namespace orvex {
namespace {

// Collects the lines a reader hands over, up to the header's line count.
class RowCollector final : public ImageReadSink {
 public:
  explicit RowCollector(IndexedPicture& picture) : picture_(picture) {}
  void Begin(std::uint16_t lines, const RgbPalette& palette) override {
    picture_.palette = palette;
    picture_.pixels.width = kPictureWidth;
    picture_.pixels.rows.clear();
    lines_ = lines;
  }
  bool StoreLine(PictureLineView line) override {
    std::vector<std::vector<std::uint8_t>>& rows = picture_.pixels.rows;
    if (rows.size() < lines_) rows.emplace_back(line.begin(), line.end());
    // With two lines announced, the first call returns true and the second false: the picture is
    // full.
    return rows.size() < lines_;
  }
  bool StoreLineAt(std::uint16_t line, PictureLineView pixels) override {
    std::vector<std::vector<std::uint8_t>>& rows = picture_.pixels.rows;
    if (line >= lines_) return false;
    if (rows.size() <= line) rows.resize(line + 1u, std::vector<std::uint8_t>(kPictureWidth));
    rows[line].assign(pixels.begin(), pixels.end());
    return true;
  }

 private:
  IndexedPicture& picture_;
  std::size_t lines_ = 0;
};

}  // namespace

bool ReadPictureFile(const std::string& path, PictureFormat format, IndexedPicture& picture,
                     std::string& error) {
  if (format == PictureFormat::kPng) return ReadPngPicture(path, picture, error);
  RowCollector rows(picture);
  const std::uint16_t result = ReadImageFile(path, ImageFormatCode(format), rows);
  if (result == 0) return true;
  error = format == PictureFormat::kGif ? GifLoadResultText(result) : ResultText(result);
  return false;
}

}  // namespace orvex
