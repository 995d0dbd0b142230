/*
 * Moves a picture between the screen page and a file. PNG passes through an IndexedPicture, by way
 * of ReadPagePicture and WritePagePicture; the other formats go to the station's own loaders and
 * savers, which need a short name from ShortNameScope. Both routes work on the global ImageLines
 * and CurrentPalette, so a load decides what the next save takes.
 */
#include "app/station/page_picture.h"

#include <algorithm>

#include "app/station/png_picture.h"
#include "capture/result_text.h"
#include "files/file_driver.h"
#include "files/files_state.h"
#include "platform/graph/graph.h"
#include "screen/display_driver.h"
#include "screen/fast_pixels.h"
#include "screen/image_file_hooks.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::uint16_t kPageWidth = kPagePictureWidth;
static_assert(kPageWidth == kMaxPixelRow);
constexpr std::uint16_t kPageRows = 800;

// After a bottom-up capture of 300 lines the picture fills rows 500 to 799, so its top is row 500.
std::uint16_t FirstPictureRow() {
  return TheReceiverParams.DownToUp ? static_cast<std::uint16_t>(kPageRows - ImageLines) : ImageTop;
}

}  // namespace

IndexedPicture ReadPagePicture(std::uint16_t offset) {
  IndexedPicture picture;
  picture.palette = CurrentPalette;
  picture.pixels.width = kPageWidth;
  const std::uint16_t lines = std::min(ImageLines, kPagePictureRows);
  const std::uint16_t first = FirstPictureRow();
  PixelRow row;
  for (std::uint16_t i = 0; i < lines; ++i) {
    // The end column may pass the page's edge: offset 100 asks for columns 100 to 739, of which
    // the last 100 are the next row's first pixels.
    ReadPixelRow(offset, static_cast<std::uint16_t>(first + i),
                 static_cast<std::uint16_t>(offset + kPageWidth - 1), row);
    picture.pixels.rows.emplace_back(row.pixels.begin(), row.pixels.end());
  }
  return picture;
}

void WritePagePicture(const IndexedPicture& picture) {
  const std::size_t lines = std::min<std::size_t>(picture.pixels.height(), kPagePictureRows);
  PixelRow row;
  row.count_minus_one = kPageWidth - 1;
  for (std::size_t y = 0; y < lines; ++y) {
    const auto& source = picture.pixels.rows[y];
    // The buffer is reused, so without this a narrow row would show the end of the row before it.
    row.pixels.fill(0);
    std::copy_n(source.begin(), std::min<std::size_t>(source.size(), kPageWidth),
                row.pixels.begin());
    WritePixelRow(ImageLeft, static_cast<std::uint16_t>(ImageTop + y), row);
  }
  ImageLines = static_cast<std::uint16_t>(lines);
  CurrentPalette = picture.palette;
  if (DisplayKind != graph::kEgaDriver) ApplyPalette(CurrentPalette);
}

Status LoadPictureFile(const std::string& path, PictureFormat format) {
  if (format == PictureFormat::kPng) {
    IndexedPicture picture;
    if (Status read = ReadPngPicture(path, picture); !read) return read;
    WritePagePicture(picture);
    return {};
  }
  // The scope must last until the loader returns, since a bare name is only valid in the directory
  // it moved to.
  const ShortNameScope scope(path, kMaxImageNameLength);
  if (scope.name().empty()) return scope.status();
  const std::uint16_t result =
      LoadImageFile(ImageFormatCode(format), scope.name(), 1, CurrentPalette);
  // A picture taller than the page keeps the rows that were drawn.
  ImageLines = std::min(ImageLines, kPagePictureRows);
  if (result == 0) return {};
  return Status::Failed(format == PictureFormat::kGif ? GifLoadResultText(result)
                                                      : ResultText(result));
}

Status SavePictureFile(const PendingOutput& output, PictureFormat format, std::uint16_t offset) {
  if (format == PictureFormat::kPng) {
    // The page's top margin is the least height: with ImageTop at 10, a picture of 10 lines or
    // fewer is refused.
    if (ImageLines <= ImageTop) return Status::Failed(ResultText(kImageTooSmall));
    return WritePngPicture(output.temp_path(), ReadPagePicture(offset));
  }
  // The savers append the extension themselves.
  const std::string& temp = output.temp_path();
  // The output must have been created with this format's suffix: "x.GIF" is cut to "x", and the
  // saver's added ".GIF" leads back to the temporary file. The length limit is lowered by the same
  // four characters.
  const std::string base = temp.substr(0, temp.size() - UpperExtension(format).size());
  const ShortNameScope scope(base, kMaxImageNameLength - UpperExtension(format).size());
  if (scope.name().empty()) return scope.status();
  const std::uint16_t result =
      SaveImageFile(ImageFormatCode(format), scope.name(), offset, CurrentPalette);
  if (result == 0) return {};
  return Status::Failed(ResultText(result));
}

}  // namespace orvex
