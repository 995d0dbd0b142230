/*
 * Packs rows of grey bytes into one block, has libpng encode it, and lets the result take the
 * target's name only at the very end. WriteGreyPng does all the C++ work and hands plain pointers
 * to WriteImage, the one place libpng's error jump lands. The text of a libpng error comes back in
 * a PngError shared with the handler. Commit is reached only after the stream has been flushed and
 * closed without error.
 */
#include "app/station/grey_png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include "capture/result_text.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"

namespace orvex {
namespace {

// pHYs gives pixels per unit across and down; their ratio is the shape.
constexpr double kPixelsPerUnit = 1'000'000;

// libpng carries a pointer to this as its error pointer, so it must outlive the png_struct; setjmp
// has to fill `jump` before the writing calls run.
struct PngError {
  std::jmp_buf jump;
  char message[256] = {};
};

// libpng does not allow its error handler to return, hence the jump. The message is copied first,
// cut to 255 characters if longer.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  std::longjmp(error->jump, 1);
}

// Given in place of libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

struct PngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 across_per_unit = 0;
  png_uint_32 down_per_unit = 0;
  png_bytepp rows = nullptr;
};

// libpng's error jumps back to here: false.
bool WriteImage(png_structp png, png_infop info, std::FILE* file, const PngLayout& layout,
                PngError& failure) {
  // The first pass gives 0 and goes on; a jump comes back here with 1.
  if (setjmp(failure.jump) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, layout.width, layout.height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, layout.across_per_unit, layout.down_per_unit, PNG_RESOLUTION_UNKNOWN);
  png_set_rows(png, info, layout.rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

// A failed system call in the station's words for its I/O code.
Status IoStatus(int error_number) {
  return {error_number != 0 ? error_number : Status::kFailed,
          ResultText(dos::IoCodeFromErrno(error_number))};
}

}  // namespace

Status WriteGreyPng(const std::string& path, const GreyPicture& picture) {
  if (picture.width <= 0 || picture.rows.empty()) return Status::Failed("the picture has no lines");
  // Every row is laid out before libpng runs, so nothing of C++ lies
  // between its error jump and its target.
  const auto width = static_cast<std::size_t>(picture.width);
  // Zero-filled, so a short row ends in black and a long one is cut: at width 4, a row 9 9 9
  // becomes 9 9 9 0.
  std::vector<png_byte> pixels(width * picture.rows.size(), 0);
  std::vector<png_bytep> rows(picture.rows.size());
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const auto& row = picture.rows[y];
    std::copy_n(row.begin(), std::min(row.size(), width),
                pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
    rows[y] = pixels.data() + y * width;
  }
  // Replaced whole by the station's rule for writers: a full disk leaves
  // the old file.
  dos::FileReplacement output;
  if (const std::uint16_t code = output.Open(path); code != dos::kIoOk)
    return Status::Failed(ResultText(code));
  std::FILE* file = output.NewStream();
  if (file == nullptr) return IoStatus(errno);
  PngError failure;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // More pixels per unit down than across means wide pixels: an aspect of 1.5 gives 1000000 across
  // and 1500000 down.
  const PngLayout layout{
      static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(rows.size()),
      static_cast<png_uint_32>(kPixelsPerUnit),
      static_cast<png_uint_32>(std::lround(kPixelsPerUnit * picture.pixel_aspect)), rows.data()};
  // Cleared so that a nonzero value after a failure is taken as a system error, and zero as
  // libpng's own complaint.
  errno = 0;
  const bool ok = png != nullptr && info != nullptr && WriteImage(png, info, file, layout, failure);
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  if (!ok) {
    const Status failed =
        errno != 0 ? IoStatus(errno)
                   : Status::Failed(std::string("libpng: ") +
                                    (failure.message[0] != 0 ? failure.message : "failed"));
    std::fclose(file);
    return failed;
  }
  // Buffered bytes may meet a full disk only now, so this is checked before the old file is
  // replaced.
  if (std::fflush(file) != 0 || std::ferror(file)) {
    const Status failed = IoStatus(errno);
    std::fclose(file);
    return failed;
  }
  if (std::fclose(file) != 0) return IoStatus(errno);
  if (const std::uint16_t code = output.Commit(); code != dos::kIoOk)
    return Status::Failed(ResultText(code));
  return {};
}

}  // namespace orvex
