// TIFF files by other hands, for the interoperability tests: libtiff writing
// and reading files, and a small builder of directories for the cases that
// libtiff never writes (tags left out, SHORT strip arrays, odd strips).
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvex::testing {

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file. The stream closes on return, so the bytes can be read back by path
// straight away.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Test cases fill this by position, so a new field belongs at the end.
struct LibtiffOptions {
  int width = 640;
  int height = 100;
  int bits = 4;
  int rows_per_strip = 0;  // 0: libtiff's choice
  bool big_endian = false;
  int compression = COMPRESSION_NONE;
};

// Writes a greyscale TIFF with libtiff; pixels are row-major sample values.
inline bool WriteWithLibtiff(const std::string& path, const LibtiffOptions& o,
                             const std::vector<std::uint8_t>& pixels) {
  // The second letter sets the byte order, b for big-endian and l for little-endian; without it
  // libtiff would use the machine's own.
  TIFF* tiff = TIFFOpen(path.c_str(), o.big_endian ? "wb" : "wl");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, o.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, o.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, o.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, o.compression);
  // Comes after width, depth and samples because TIFFDefaultStripSize works from the row size. It
  // aims at about 8 KB: 8192 / 320 gives 25 rows for 640 pixels of 4 bits.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
               o.rows_per_strip > 0 ? static_cast<std::uint32_t>(o.rows_per_strip)
                                    : TIFFDefaultStripSize(tiff, 0));
  // Rounds up to whole bytes: 5 pixels of 4 bits are (20 + 7) / 8 = 3 bytes.
  const std::size_t row_bytes = static_cast<std::size_t>(o.width * o.bits + 7) / 8;
  std::vector<std::uint8_t> row(row_bytes);
  bool ok = true;
  for (int y = 0; ok && y < o.height; ++y) {
    // Needed because 4-bit pixels are ORed in; the row before would show through otherwise.
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < o.width; ++x) {
      // `pixels` must hold at least width * height samples. For 4 bits each must be 0 to 15, or an
      // odd pixel would spill into its left neighbour.
      const std::uint8_t v = pixels[static_cast<std::size_t>(y * o.width + x)];
      if (o.bits == 4) {
        row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? v << 4 : v);
      } else {
        // Any depth other than 4 is stored as one byte per sample, which suits 8 bits only.
        row[static_cast<std::size_t>(x)] = v;
      }
    }
    ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
  }
  // Closing also writes out what libtiff still holds, including the directory, so it must happen
  // before the file is read.
  TIFFClose(tiff);
  return ok;
}

struct LibtiffImage {
  // The pixels are a full picture only when this is true.
  bool ok = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bits = 0;
  std::uint16_t photometric = 0;
  std::vector<std::uint8_t> pixels;  // one sample per byte, row-major
};

inline LibtiffImage ReadWithLibtiff(const std::string& path) {
  LibtiffImage image;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return image;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &image.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &image.height);
  // The defaulted form gives 1 when the file has no such tag, so the depth test below has a real
  // value.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &image.bits);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &image.photometric);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
  // The unpacking below assumes two pixels per byte. For another depth the size is filled in, but
  // the pixels stay empty.
  image.ok = image.bits == 4;
  for (std::uint32_t y = 0; image.ok && y < image.height; ++y) {
    image.ok = TIFFReadScanline(tiff, row.data(), y, 0) == 1;
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint8_t byte = row[x / 2];
      image.pixels.push_back(static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 0x0F));
    }
  }
  TIFFClose(tiff);
  return image;
}

// A little-endian TIFF made entry by entry. Values that do not fit the value
// field go to an area after the directory.
class TiffBuilder {
 public:
  // Entries keep the order of the calls and are neither sorted nor checked for duplicates, so a
  // test can make directories in an unusual order.
  void Entry(std::uint16_t tag, std::uint16_t type, std::vector<std::uint32_t> values) {
    entries_.push_back({tag, type, std::move(values)});
  }
  // Type 3 is SHORT: Build writes only the low 16 bits of the value.
  void Short(std::uint16_t tag, std::uint32_t value) { Entry(tag, 3, {value}); }
  // Type 4 is LONG, written as 4 bytes.
  void Long(std::uint16_t tag, std::uint32_t value) { Entry(tag, 4, {value}); }
  // Replaces the values of a tag already there (same count, so that the
  // layout stays).
  void SetValues(std::uint16_t tag, std::vector<std::uint32_t> values) {
    // A tag that is not there is left out silently; nothing is added.
    for (auto& e : entries_) {
      if (e.tag == tag) e.values = values;
    }
  }

  // The file: header, directory at 8, the out-of-line values, then `data`
  // at the offset data_offset() tells.
  std::vector<std::uint8_t> Build(const std::vector<std::uint8_t>& data,
                                  std::string order = "II") const {
    // `order` changes only the two letters. All numbers stay little-endian, from the 42 and the
    // directory offset 8 onwards.
    std::vector<std::uint8_t> file = {static_cast<std::uint8_t>(order[0]),
                                      static_cast<std::uint8_t>(order[1]),
                                      42,
                                      0,
                                      8,
                                      0,
                                      0,
                                      0};
    // A 2-byte count, 12 bytes per entry and the 4-byte offset of the next directory: 90 bytes for
    // 7 entries.
    const std::size_t directory_size = 2 + 12 * entries_.size() + 4;
    std::vector<std::uint8_t> extra;
    Word(file, static_cast<std::uint32_t>(entries_.size()));
    for (const auto& e : entries_) {
      // SHORT takes 2 bytes, type 1 one byte and everything else 4. DataOffset repeats this rule
      // and must change with it.
      const std::size_t size = e.type == 3 ? 2 : (e.type == 1 ? 1 : 4);
      Word(file, e.tag);
      Word(file, e.type);
      Long(file, static_cast<std::uint32_t>(e.values.size()));
      std::vector<std::uint8_t> packed;
      for (const std::uint32_t v : e.values) {
        for (std::size_t i = 0; i < size; ++i)
          packed.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
      }
      // Up to 4 bytes sit in the entry itself, filled with zeros at the end, so two SHORTs still
      // fit.
      if (packed.size() <= 4) {
        packed.resize(4, 0);
        file.insert(file.end(), packed.begin(), packed.end());
      } else {
        // Counts from the file's start. With 8 entries and two arrays of two LONGs, the arrays go
        // to 110 and 118, and the data to 126.
        Long(file, static_cast<std::uint32_t>(8 + directory_size + extra.size()));
        extra.insert(extra.end(), packed.begin(), packed.end());
      }
    }
    // Zero marks the last directory.
    Long(file, 0);
    file.insert(file.end(), extra.begin(), extra.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
  }

  // Where Build puts the data, given the out-of-line bytes it will hold.
  std::uint32_t DataOffset() const {
    // Adds up only the values Build moves out of their entries. Nothing is padded, so the data
    // follow directly.
    std::size_t extra = 0;
    for (const auto& e : entries_) {
      const std::size_t size = (e.type == 3 ? 2 : (e.type == 1 ? 1 : 4)) * e.values.size();
      if (size > 4) extra += size;
    }
    return static_cast<std::uint32_t>(8 + 2 + 12 * entries_.size() + 4 + extra);
  }

 private:
  struct Item {
    std::uint16_t tag;
    std::uint16_t type;
    std::vector<std::uint32_t> values;
  };
  // Low byte first; bits above 16 are dropped.
  static void Word(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  // Low half first, which together with Word gives little-endian order.
  static void Long(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Word(out, v & 0xFFFF);
    Word(out, v >> 16);
  }
  std::vector<Item> entries_;
};

}  // namespace orvex::testing
