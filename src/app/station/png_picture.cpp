/*
 * Moves pictures between PNG files and rows of colour indices, using libpng's simplified API.
 * Reading starts with the header, refuses a size over the limits, then decodes into one packed
 * buffer that is split into rows, either keeping the file's indices or reducing it to grey levels.
 * Writing packs the rows the same way and sends them through a replacement file, which takes the
 * old file's place only after the stream has been flushed and closed without error.
 */
#include "app/station/png_picture.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "capture/result_text.h"
#include "files/tif_format.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"

namespace orvex {
namespace {

// Both the limit for keeping a file's own palette and the number of entries the writer declares,
// so a picture's palette has to supply at least this many.
constexpr unsigned kMaxIndexedColours = 16;
constexpr int kGreyMax = 255;

// A failed system call in the station's words for its I/O code.
Status IoStatus(int error_number) {
  // An error number of 0 must still come out as a failure, so kFailed takes its place.
  return {error_number != 0 ? error_number : Status::kFailed,
          ResultText(dos::IoCodeFromErrno(error_number))};
}

// Closes the file and frees libpng's state on every way out.
struct PngFile {
  std::FILE* file = nullptr;
  png_image image{};
  // libpng expects a zeroed structure with the version set before its first call; the zeroed state
  // also lets png_image_free run when nothing was begun.
  PngFile() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  // libpng does not close a stream it was handed, so the file is closed here, after the state that
  // refers to it is freed.
  ~PngFile() {
    png_image_free(&image);
    if (file) std::fclose(file);
  }
  // A copy would free the same state and close the same file a second time.
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;
};

// The buffer holds one byte a pixel with no padding between rows: at width 640, row 2 starts at
// byte 1280.
void TakeRows(const std::vector<std::uint8_t>& buffer, std::size_t width, std::size_t height,
              receiver::FaxPicture& pixels) {
  pixels.width = width;
  pixels.rows.assign(height, {});
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = buffer.data() + y * width;
    pixels.rows[y].assign(row, row + width);
  }
}

// Opens the file and reads its header.
Status BeginRead(const std::string& path, PngFile& png) {
  png.file = std::fopen(path.c_str(), "rb");
  if (!png.file) {
    return IoStatus(errno);
  }
  if (!png_image_begin_read_from_stdio(&png.image, png.file)) {
    return Status::Failed(std::string("not a PNG picture libpng can read: ") + png.image.message);
  }
  return {};
}

}  // namespace

// The sides are tested first, which keeps the product at 2^28 or less, so it cannot overflow. Both
// limits are inclusive: 16384 x 4096 is exactly 2^26 pixels and passes, 16384 x 4097 is refused.
std::string PictureSizeRefusal(std::size_t width, std::size_t height) {
  if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels)
    return {};
  return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, larger than the station reads (" + std::to_string(kMaxPictureSide) +
         " on a side, " + std::to_string(kMaxPicturePixels) + " pixels in all)";
}

Status ReadPngSize(const std::string& path, std::size_t& width, std::size_t& height) {
  PngFile png;
  if (Status status = BeginRead(path, png); !status) return status;
  width = png.image.width;
  height = png.image.height;
  return {};
}

Status ReadPngPicture(const std::string& path, IndexedPicture& picture) {
  PngFile png;
  if (Status status = BeginRead(path, png); !status) return status;
  if (std::string refusal = PictureSizeRefusal(png.image.width, png.image.height);
      !refusal.empty()) {
    return Status::Failed(std::move(refusal));
  }
  // Decided while image.format still describes the file, since both branches below overwrite it
  // with the format wanted. A palette picture with more than 16 colours, say 256, is read as grey.
  const bool indexed = (png.image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 &&
                       png.image.colormap_entries <= kMaxIndexedColours;
  const std::size_t width = png.image.width;
  const std::size_t height = png.image.height;
  std::vector<std::uint8_t> buffer(width * height);
  if (indexed) {
    // Set before the colour map is sized, because the size macro works from this format: three
    // bytes an entry, so 48 for 16 entries.
    png.image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<std::uint8_t> colour_map(PNG_IMAGE_COLORMAP_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, buffer.data(), 0, colour_map.data())) {
      return Status::Failed(std::string("damaged PNG picture: ") + png.image.message);
    }
    // A file with fewer than 16 colours leaves the remaining entries cleared rather than holding
    // the caller's earlier palette.
    picture.palette = {};
    for (unsigned i = 0; i < png.image.colormap_entries && i < kMaxIndexedColours; ++i) {
      picture.palette[i] = {ByteToDac(colour_map[3 * i]), ByteToDac(colour_map[3 * i + 1]),
                            ByteToDac(colour_map[3 * i + 2])};
    }
    TakeRows(buffer, width, height, picture.pixels);
    return {};
  }
  png.image.format = PNG_FORMAT_GRAY;
  if (!png_image_finish_read(&png.image, nullptr, buffer.data(), 0, nullptr)) {
    return Status::Failed(std::string("damaged PNG picture: ") + png.image.message);
  }
  for (std::uint8_t& value : buffer) {
    // Adding half the divisor rounds to the nearest level instead of down. With white at level 15,
    // 128 gives (1920 + 127) / 255 = 8, while 8 gives 0 and 9 gives 1.
    value = static_cast<std::uint8_t>((value * receiver::kWhiteLevel + kGreyMax / 2) / kGreyMax);
  }
  picture.palette = GreyRampPalette;
  TakeRows(buffer, width, height, picture.pixels);
  return {};
}

Status WritePngPicture(const std::string& path, const IndexedPicture& picture) {
  const std::size_t width = picture.pixels.width;
  const std::size_t height = picture.pixels.height();
  if (width == 0 || height == 0) {
    return Status::Failed("empty picture");
  }
  // Zero-filled, so a row shorter than the width is padded with index 0; a longer one is cut. The
  // mask below keeps each index within the levels the colour map covers.
  std::vector<std::uint8_t> buffer(width * height, 0);
  for (std::size_t y = 0; y < height; ++y) {
    const auto& row = picture.pixels.rows[y];
    for (std::size_t x = 0; x < width && x < row.size(); ++x)
      buffer[y * width + x] = static_cast<std::uint8_t>(row[x] & receiver::kWhiteLevel);
  }
  std::vector<std::uint8_t> colour_map;
  for (const RgbEntry& entry : picture.palette) {
    colour_map.push_back(DacToByte(entry.red));
    colour_map.push_back(DacToByte(entry.green));
    colour_map.push_back(DacToByte(entry.blue));
  }
  // Replaced whole by the station's rule for writers: a full disk leaves
  // the old file.
  dos::FileReplacement output;
  if (const std::uint16_t code = output.Open(path); code != dos::kIoOk) {
    return Status::Failed(ResultText(code));
  }
  // Declared after output, so on an early return the stream is closed before output is destroyed.
  PngFile png;
  png.file = output.NewStream();
  if (!png.file) {
    return IoStatus(errno);
  }
  png.image.width = static_cast<png_uint_32>(width);
  png.image.height = static_cast<png_uint_32>(height);
  png.image.format = PNG_FORMAT_RGB_COLORMAP;
  png.image.colormap_entries = kMaxIndexedColours;
  // Cleared so that a nonzero value after a failed write points to the system call, and otherwise
  // libpng's own message is given.
  errno = 0;
  if (!png_image_write_to_stdio(&png.image, png.file, 0, buffer.data(), 0, colour_map.data())) {
    return errno != 0 ? IoStatus(errno)
                      : Status::Failed(std::string("libpng: ") + png.image.message);
  }
  // Taken back from png so that its destructor does not close the stream again, and so that the
  // result of closing can be checked.
  std::FILE* file = png.file;
  png.file = nullptr;
  if (std::fflush(file) != 0 || std::ferror(file)) {
    // Built before fclose, which may change errno.
    const Status failed = IoStatus(errno);
    std::fclose(file);
    return failed;
  }
  // Buffered data can still fail to reach the disk here, so Commit waits for a successful close.
  if (std::fclose(file) != 0) return IoStatus(errno);
  if (const std::uint16_t code = output.Commit(); code != dos::kIoOk) {
    return Status::Failed(ResultText(code));
  }
  return {};
}

}  // namespace orvex
