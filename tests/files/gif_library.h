// GIF files by other hands, for the interoperability tests: giflib reading
// and writing memory, and a plain reference LZW encoder that can make the
// streams giflib never writes (deferred clears, a full table, bad codes).
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::testing {

struct GifImage {
  int error = 0;  // giflib's error code; 0 when the file decoded
  int width = 0;
  int height = 0;
  // The image's table: its local one, else the global one.
  std::vector<std::array<std::uint8_t, 3>> colours;
  std::vector<std::uint8_t> pixels;  // width x height, row-major, in place
};

// Decodes a GIF in memory with giflib.
inline GifImage DecodeWithGiflib(const std::vector<std::uint8_t>& bytes) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position;
  } reader{&bytes, 0};
  auto read = [](GifFileType* gif, GifByteType* out, int count) -> int {
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t taken =
        std::min<std::size_t>(static_cast<std::size_t>(count), r->bytes->size() - r->position);
    std::memcpy(out, r->bytes->data() + r->position, taken);
    r->position += taken;
    return static_cast<int>(taken);
  };
  GifImage image;
  GifFileType* gif = DGifOpen(&reader, read, &image.error);
  if (gif == nullptr) return image;
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    image.error = gif->Error == 0 ? -1 : gif->Error;
  } else {
    const SavedImage& saved = gif->SavedImages[0];
    image.width = saved.ImageDesc.Width;
    image.height = saved.ImageDesc.Height;
    image.pixels.assign(saved.RasterBits,
                        saved.RasterBits + static_cast<std::size_t>(image.width) *
                                               static_cast<std::size_t>(image.height));
    const ColorMapObject* map =
        saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : gif->SColorMap;
    if (map != nullptr) {
      for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        image.colours.push_back({c.Red, c.Green, c.Blue});
      }
    }
  }
  int ignored = 0;
  DGifCloseFile(gif, &ignored);
  return image;
}

// How giflib is asked to lay out its file.
struct GiflibLayout {
  bool interlaced = false;   // rows in the four passes
  bool local_table = false;  // the colours in the image's table, none global
  std::string comment;       // a comment extension before the image when set
};

// The rows of an image of `height` in the order an interlaced file stores
// them: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
inline std::vector<int> InterlacedRowOrder(int height) {
  std::vector<int> order;
  const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  for (const auto& pass : passes) {
    for (int y = pass[0]; y < height; y += pass[1])
      order.push_back(y);
  }
  return order;
}

// Encodes a picture as GIF87a with giflib: one image, a table of `colours`
// entries (a power of two), pixels row-major.
inline std::vector<std::uint8_t> EncodeWithGiflib(
    int width, int height, const std::vector<std::uint8_t>& pixels,
    const std::vector<std::array<std::uint8_t, 3>>& colours, const GiflibLayout& layout = {}) {
  std::vector<std::uint8_t> bytes;
  auto write = [](GifFileType* gif, const GifByteType* data, int count) -> int {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, write, &error);
  if (gif == nullptr) return {};
  std::vector<GifColorType> table;
  for (const auto& c : colours)
    table.push_back({c[0], c[1], c[2]});
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(table.size()), table.data());
  EGifSetGifVersion(gif, false);
  bool ok =
      EGifPutScreenDesc(gif, width, height, 8, 0, layout.local_table ? nullptr : map) == GIF_OK;
  if (ok && !layout.comment.empty()) ok = EGifPutComment(gif, layout.comment.c_str()) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, layout.interlaced,
                              layout.local_table ? map : nullptr) == GIF_OK;
  std::vector<int> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = y;
  if (layout.interlaced) rows = InterlacedRowOrder(height);
  for (std::size_t i = 0; ok && i < rows.size(); ++i) {
    ok = EGifPutLine(gif,
                     const_cast<GifPixelType*>(pixels.data()) +
                         static_cast<std::size_t>(rows[i]) * static_cast<std::size_t>(width),
                     width) == GIF_OK;
  }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return ok ? bytes : std::vector<std::uint8_t>{};
}

// Options of the reference encoder.
struct LzwOptions {
  int minimum_code_size = 4;
  // With a full table (4096 codes): keep sending codes at width 12 and clear
  // only after this many more (a deferred clear); 0 clears at once.
  int codes_before_clear = 0;
  bool start_with_clear = true;
};

// Plain LZW, the textbook way: a map from (prefix code, pixel) to code.
inline std::vector<std::uint16_t> ReferenceLzwCodes(const std::vector<std::uint8_t>& pixels,
                                                    const LzwOptions& options,
                                                    std::vector<int>* widths) {
  const int clear = 1 << options.minimum_code_size;
  const int end = clear + 1;
  std::map<std::pair<int, int>, int> table;
  int next = end + 1;
  int width = options.minimum_code_size + 1;
  int waiting = 0;
  std::vector<std::uint16_t> codes;
  auto emit = [&](int code) {
    codes.push_back(static_cast<std::uint16_t>(code));
    widths->push_back(width);
  };
  auto reset = [&] {
    emit(clear);
    table.clear();
    next = end + 1;
    width = options.minimum_code_size + 1;
    waiting = 0;
  };
  if (options.start_with_clear) reset();
  int prefix = -1;
  for (const std::uint8_t pixel : pixels) {
    if (prefix < 0) {
      prefix = pixel;
      continue;
    }
    const auto found = table.find({prefix, pixel});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    if (next < 4096) {
      table[{prefix, pixel}] = next++;
      // A decoder adds its entry one code later; it widens when its next
      // free code reaches 2^width, which is this code number plus one.
      if (next > (1 << width) && width < 12) ++width;
    } else if (++waiting > options.codes_before_clear) {
      reset();
    }
    prefix = pixel;
  }
  if (prefix >= 0) emit(prefix);
  emit(end);
  return codes;
}

// Codes of the given widths packed LSB first, in sub-blocks of 255 bytes.
inline std::vector<std::uint8_t> PackGifCodes(const std::vector<std::uint16_t>& codes,
                                              const std::vector<int>& widths) {
  std::vector<std::uint8_t> data;
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    accumulator |= static_cast<std::uint32_t>(codes[i]) << bits;
    bits += widths[i];
    while (bits >= 8) {
      data.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
      accumulator >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) data.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
  std::vector<std::uint8_t> blocks;
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - i);
    blocks.push_back(static_cast<std::uint8_t>(n));
    blocks.insert(blocks.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                  data.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  blocks.push_back(0);
  return blocks;
}

// A whole GIF file around packed data: screen, global table, one image.
struct GifFileShape {
  std::string signature = "GIF87a";
  int width = 640;
  int height = 1;
  int table_bits = 4;  // 2^table_bits entries
  bool global_table = true;
  int minimum_code_size = 4;
  std::vector<std::array<std::uint8_t, 3>> colours;  // padded with black
  // The image's own table, of `table_bits` too.
  bool local_table = false;
  std::vector<std::array<std::uint8_t, 3>> local_colours;
  bool interlaced = false;
  // Bytes between the global table and the image separator (extensions).
  std::vector<std::uint8_t> before_image;
};

inline std::vector<std::uint8_t> MakeGifFile(const GifFileShape& shape,
                                             const std::vector<std::uint8_t>& data_blocks) {
  auto word = [](std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  };
  std::vector<std::uint8_t> file(shape.signature.begin(), shape.signature.end());
  word(file, shape.width);
  word(file, shape.height);
  file.push_back(
      static_cast<std::uint8_t>((shape.global_table ? 0x80 : 0) | 0x70 | (shape.table_bits - 1)));
  file.push_back(0);
  file.push_back(0);
  auto table = [&](const std::vector<std::array<std::uint8_t, 3>>& colours) {
    const int entries = 1 << shape.table_bits;
    for (int i = 0; i < entries; ++i) {
      const std::array<std::uint8_t, 3> c = i < static_cast<int>(colours.size())
                                                ? colours[static_cast<std::size_t>(i)]
                                                : std::array<std::uint8_t, 3>{0, 0, 0};
      file.insert(file.end(), c.begin(), c.end());
    }
  };
  if (shape.global_table) table(shape.colours);
  file.insert(file.end(), shape.before_image.begin(), shape.before_image.end());
  file.push_back(0x2C);
  word(file, 0);
  word(file, 0);
  word(file, shape.width);
  word(file, shape.height);
  file.push_back(static_cast<std::uint8_t>((shape.local_table ? 0x80 | (shape.table_bits - 1) : 0) |
                                           (shape.interlaced ? 0x40 : 0)));
  if (shape.local_table) table(shape.local_colours);
  file.push_back(static_cast<std::uint8_t>(shape.minimum_code_size));
  file.insert(file.end(), data_blocks.begin(), data_blocks.end());
  file.push_back(0x3B);
  return file;
}

}  // namespace orvex::testing
