/*
 * Gets a picture file's size or its whole contents into memory, choosing the reader by format. PNG
 * goes straight to the libpng functions. For the station's own formats a full read opens the file
 * twice: once for the header, so that its size can be refused early, and again to have the reader
 * pass each line to a collector that fills the caller's picture.
 */
#include "app/station/picture_reader.h"

#include "app/station/png_picture.h"
#include "capture/result_text.h"
#include "files/fig_format.h"
#include "files/gif_reader.h"
#include "files/image_file.h"
#include "files/image_reader.h"
#include "files/tif_format.h"
#include "platform/dos/dos_file.h"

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
  // The result tells the reader whether to go on, so it is already false when the last line is
  // stored: with 3 lines in the header, the third call stores its line and returns false. Further
  // lines are dropped.
  bool StoreLine(PictureLineView line) override {
    std::vector<std::vector<std::uint8_t>>& rows = picture_.pixels.rows;
    if (rows.size() < lines_) rows.emplace_back(line.begin(), line.end());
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

// The size is filled in whatever the reader returned, so it counts only when the result is 0. PNG
// would give 0 with the size untouched, which is why ReadPictureSize deals with it first.
std::uint16_t ReadSize(ImageByteSource& file, PictureFormat format, PictureSize& size) {
  std::uint16_t result = 0;
  switch (format) {
    case PictureFormat::kFig: {
      FigHeader header;
      result = ReadFigHeader(file, header);
      size = {header.Width, header.Lines};
      break;
    }
    case PictureFormat::kGif: {
      GifPicture gif;
      result = ReadGifHeader(file, gif);
      size = {gif.Width, gif.Height};
      break;
    }
    case PictureFormat::kTif: {
      TiffInfo info;
      result = ReadTifHeader(file, info);
      size = {info.Width, info.Height};
      break;
    }
    case PictureFormat::kPng:
      break;
  }
  return result;
}

}  // namespace

Status ReadPictureSize(const std::string& path, PictureFormat format, PictureSize& size) {
  if (format == PictureFormat::kPng) return ReadPngSize(path, size.width, size.height);
  dos::DosFile file;
  std::uint16_t result = OpenImageFile(file, path, kOpenImageFile);
  if (result == 0) {
    ImageFileSource source(file);
    result = ReadSize(source, format, size);
  }
  CloseImageFile(file);
  if (result == 0) return {};
  return Status::Failed(format == PictureFormat::kGif ? GifLoadResultText(result)
                                                      : ResultText(result));
}

Status ReadPictureFile(const std::string& path, PictureFormat format, IndexedPicture& picture) {
  if (format == PictureFormat::kPng) return ReadPngPicture(path, picture);
  // The header's line count, before the lines are collected.
  PictureSize size;
  if (Status status = ReadPictureSize(path, format, size); !status) return status;
  if (std::string refusal = PictureSizeRefusal(size.width, size.height); !refusal.empty()) {
    return Status::Failed(std::move(refusal));
  }
  // The collector writes directly into the caller's picture, so a read that fails part of the way
  // can leave some lines there.
  RowCollector rows(picture);
  const std::uint16_t result = ReadImageFile(path, ImageFormatCode(format), rows);
  if (result == 0) return {};
  return Status::Failed(format == PictureFormat::kGif ? GifLoadResultText(result)
                                                      : ResultText(result));
}

}  // namespace orvex
