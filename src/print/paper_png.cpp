/*
 * Turns a grid of printed dots into an 8-bit greyscale PNG with libpng and puts it in place of the
 * target file. Pixels and row pointers are built first, then the image goes to a stream of the
 * replacement file, and the replacement is committed only after both the write and the close have
 * succeeded. libpng reports errors by a long jump, which is turned into a plain false and then
 * into a Status with the reason.
 */
#include "print/paper_png.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"

namespace orvex {
namespace {

constexpr png_byte kPaperWhite = 255;
constexpr png_byte kInkBlack = 0;
constexpr double kMetresPerInch = 0.0254;

struct PngError {
  std::jmp_buf jump;
  char message[256] = {};
};

// libpng requires that an error handler never returns, hence the jump. The text is copied first,
// cut to 255 characters, so that it outlives the call.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  std::longjmp(error->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// pHYs holds whole pixels per metre: 80 dpi gives 80 / 0.0254 = 3149.6, stored as 3150.
png_uint_32 PixelsPerMetre(int dpi) {
  return static_cast<png_uint_32>(std::lround(dpi / kMetresPerInch));
}

struct PngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 across_per_metre = 0;
  png_uint_32 down_per_metre = 0;
  png_bytepp rows = nullptr;
};

// libpng's error jumps back to here: false.
bool WriteImage(png_structp png, png_infop info, std::FILE* file, const PngLayout& layout,
                PngError& failure) {
  // The jump target holds only while this function runs, so the libpng calls that write the image
  // stay inside it.
  if (setjmp(failure.jump) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, layout.width, layout.height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, layout.across_per_metre, layout.down_per_metre, PNG_RESOLUTION_METER);
  png_set_rows(png, info, layout.rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

Status WritePaperPng(const Paper& paper, PrinterKind kind, const std::string& path) {
  if (paper.columns <= 0 || paper.rows <= 0) {
    return Status::Failed("the printer put nothing on the paper");
  }
  // Every row is made before libpng runs, so nothing of C++ lies between
  // its error jump and its target.
  std::vector<png_byte> pixels(paper.dots.size());
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = paper.dots[i] != 0 ? kInkBlack : kPaperWhite;
  // The pointers refer into `pixels`, which must not be resized before the image is written;
  // `dots` must hold columns * rows cells.
  std::vector<png_bytep> rows(static_cast<std::size_t>(paper.rows));
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = pixels.data() + y * static_cast<std::size_t>(paper.columns);
  const DotPitch pitch = PaperDotPitch(kind);

  // Replaced whole by the station's rule for writers: a full disk leaves
  // the old picture, a device is written into.
  dos::FileReplacement output;
  if (const std::uint16_t code = output.Open(path); code != dos::kIoOk) {
    return Status::Failed(path + ": " + dos::IoCodeText(code));
  }
  std::FILE* file = output.NewStream();
  if (file == nullptr) {
    return Status::FromErrno(errno, path);
  }
  PngError failure;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const PngLayout layout{static_cast<png_uint_32>(paper.columns),
                         static_cast<png_uint_32>(paper.rows), PixelsPerMetre(pitch.across_dpi),
                         PixelsPerMetre(pitch.down_dpi), rows.data()};
  // Cleared so that a nonzero value after a failed write comes from this stretch and not from an
  // earlier call.
  errno = 0;
  const bool ok = png != nullptr && info != nullptr && WriteImage(png, info, file, layout, failure);
  // Saved before the clean-up and fclose, either of which may change errno.
  const int write_error = errno;
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  // Closing flushes buffered bytes, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  // A write that failed (a full disk) says so in the run time's words.
  if (!ok && write_error != 0) {
    return Status::Failed(path + ": " + dos::IoCodeText(dos::IoCodeFromErrno(write_error)));
  }
  if (!ok) {
    return Status::Failed(path + ": " +
                          (failure.message[0] != 0 ? failure.message : "libpng failed"));
  }
  if (!closed) {
    return Status::Failed(path + ": " + dos::IoCodeText(dos::IoCodeFromErrno(errno)));
  }
  if (const std::uint16_t code = output.Commit(); code != dos::kIoOk) {
    return Status::Failed(path + ": " + dos::IoCodeText(code));
  }
  return {};
}

}  // namespace orvex
