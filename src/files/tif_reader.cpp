// The TIF loader: the first image file directory into a TiffInfo, checked
// against the one kind of TIFF the station handles, then the strips, row
// after row.
#include <algorithm>
#include <array>

#include "files/tif_format.h"
#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

// Two bytes of tag, two of type, four of count, then the four-byte value field at offset 8.
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kValueFieldOffset = 8;
// Must not fall below kPictureWidth, because each row is handed on as a view of its first 640
// pixels.
constexpr std::size_t kRowBufferSize = 1024;  // pixels of a row, and bytes of the read buffer

enum TiffTag : std::uint16_t {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometricInterpretation = 262,
  kFillOrder = 266,
  kStripOffsets = 273,
  kOrientation = 274,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kMinSampleValue = 280,
  kMaxSampleValue = 281,
  kPlanarConfiguration = 284,
};

// The types whose values take fewer than four bytes; every other type code is read as a four-byte
// value.
enum TiffType : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kSByte = 6,
  kUndefined = 7,
  kSShort = 8
};

// Built byte by byte, so neither the host's byte order nor alignment matters: 80 02 (hex) gives
// 0x0280, or 640.
std::uint16_t GetWord(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t GetLong(const std::uint8_t* at) {
  return GetWord(at) | (static_cast<std::uint32_t>(GetWord(at + 2)) << 16);
}

// An entry's value as its type stores it in the value field.
std::uint32_t EntryValue(std::uint16_t type, const std::uint8_t* field) {
  // Short values sit at the start of the field, so the bytes after them are ignored rather than
  // taken as high digits.
  switch (type) {
    case kByte:
    case kAscii:
    case kSByte:
    case kUndefined:
      return field[0];
    case kShort:
    case kSShort:
      return GetWord(field);
    default:
      return GetLong(field);
  }
}

std::uint16_t ValueSize(std::uint16_t type) {
  return type == kShort || type == kSShort ? 2 : 4;
}

// Where a strip array's values are: in the value field itself when they fit
// its four bytes, else at the file offset the field holds.
std::uint32_t ArrayLocation(std::uint16_t value_size, std::uint32_t count,
                            const std::uint8_t* field, std::uint32_t field_position) {
  // Taken in 64 bits because a large count would wrap in 32: 0x40000000 LONGs would come to 0 and
  // pass as fitting. Two SHORTs (4 bytes) lie in the field itself; three (6 bytes) lie at the
  // offset it holds.
  const std::uint64_t bytes = static_cast<std::uint64_t>(count) * value_size;
  return bytes > 4 ? GetLong(field) : field_position;
}

// Copies one entry into its field of `info`; when a tag occurs twice the later entry wins.
// `entry_position` is the entry's place in the file, needed because a strip array held in the
// value field is later read again from the file, like one stored elsewhere.
void TakeEntry(const std::array<std::uint8_t, kEntrySize>& entry, std::uint32_t entry_position,
               TiffInfo& info) {
  const std::uint16_t tag = GetWord(&entry[0]);
  const std::uint16_t type = GetWord(&entry[2]);
  const std::uint32_t count = GetLong(&entry[4]);
  const std::uint8_t* field = &entry[kValueFieldOffset];
  const std::uint32_t value = EntryValue(type, field);
  const auto short_value = static_cast<std::uint16_t>(value);
  switch (tag) {
    case kImageWidth:
      info.Width = short_value;
      break;
    case kImageLength:
      info.Height = short_value;
      break;
    case kRowsPerStrip:
      info.RowsPerStrip = value;
      break;
    case kSamplesPerPixel:
      info.SamplesPerPixel = short_value;
      break;
    case kBitsPerSample:
      info.BitsPerSample = short_value;
      break;
    case kPlanarConfiguration:
      info.PlanarConfiguration = short_value;
      break;
    case kCompression:
      info.Compression = short_value;
      break;
    case kFillOrder:
      info.FillOrder = short_value;
      break;
    case kMinSampleValue:
      info.MinSampleValue = short_value;
      break;
    case kMaxSampleValue:
      info.MaxSampleValue = short_value;
      break;
    case kPhotometricInterpretation:
      info.PhotometricInterpretation = short_value;
      break;
    case kOrientation:
      info.Orientation = short_value;
      break;
    case kStripOffsets:
      info.StripOffsetsSize = ValueSize(type);
      info.StripOffsetsLocation =
          ArrayLocation(info.StripOffsetsSize, count, field, entry_position + kValueFieldOffset);
      break;
    case kStripByteCounts:
      info.StripByteCountsSize = ValueSize(type);
      info.StripByteCountsLocation =
          ArrayLocation(info.StripByteCountsSize, count, field, entry_position + kValueFieldOffset);
      break;
    default:
      break;
  }
}

// Treats 0 as an absent field. PlanarConfiguration and PhotometricInterpretation get no default,
// so a file without them fails Supported.
void ApplyDefaults(TiffInfo& info) {
  if (info.SamplesPerPixel == 0) info.SamplesPerPixel = 1;
  if (info.BitsPerSample == 0) info.BitsPerSample = 1;
  if (info.Compression == 0) info.Compression = 1;
  if (info.FillOrder == 0) info.FillOrder = 1;
  if (info.Orientation == 0) info.Orientation = 1;
  // Must follow the BitsPerSample default, from which it is derived: 4 bits give 15. Depths of 16
  // and more take the fixed value, which also keeps the shift below the width of its type.
  if (info.MaxSampleValue == 0) {
    info.MaxSampleValue = info.BitsPerSample >= 16
                              ? std::uint16_t{0xFFFF}
                              : static_cast<std::uint16_t>((1u << info.BitsPerSample) - 1);
  }
  // One strip when RowsPerStrip is absent or not below the height; the
  // division rounds up without passing 32 bits, since rows < height here.
  if (info.RowsPerStrip == 0 || info.RowsPerStrip >= info.Height) {
    info.StripCount = 1;
  } else {
    // A height of 350 with 100 rows per strip gives 449 / 100 = 4 strips, the last one short.
    info.StripCount =
        static_cast<std::uint16_t>((info.Height + info.RowsPerStrip - 1) / info.RowsPerStrip);
  }
}

bool Supported(const TiffInfo& info) {
  return info.SamplesPerPixel == 1 && info.BitsPerSample == 4 && info.PlanarConfiguration == 1 &&
         info.Compression == 1 && info.FillOrder == 1 && info.MinSampleValue == 0 &&
         info.MaxSampleValue == 15 && info.PhotometricInterpretation == 1 && info.Orientation == 1;
}

// A value of a strip array, of 2 or 4 bytes.
std::uint16_t ReadArrayValue(ImageByteSource& source, std::uint32_t location,
                             std::uint16_t value_size, std::uint32_t index, std::uint32_t& value) {
  // Starts at zero so that a two-byte value, read into the low half, comes out of GetLong with a
  // zero high half.
  std::array<std::uint8_t, 4> bytes{};
  // Seeks for each value, since reading a strip's pixels moves the file position. Value 3 of a
  // SHORT array at 200 is at 206.
  if (const std::uint16_t code = source.Seek(location + value_size * index); code != dos::kIoOk) {
    return code;
  }
  if (const std::uint16_t code = source.Read(std::span(bytes.data(), value_size));
      code != dos::kIoOk) {
    return code;
  }
  value = GetLong(bytes.data());
  return dos::kIoOk;
}

}  // namespace

std::uint16_t ReadTifHeader(ImageByteSource& source, TiffInfo& info) {
  info = TiffInfo{};
  std::array<std::uint8_t, 8> start{};
  if (const std::uint16_t code = source.Read(start); code != dos::kIoOk) return code;
  // Big-endian files are recognised as TIFF but refused, hence 254 here and 253 for any other
  // start.
  if (start[0] == 'M' && start[1] == 'M') return kTifUnsupported;
  if (start[0] != 'I' || start[1] != 'I') return kTifNotTiff;

  const std::uint32_t directory = GetLong(&start[4]);
  if (const std::uint16_t code = source.Seek(directory); code != dos::kIoOk) return code;
  std::array<std::uint8_t, 2> count_bytes{};
  if (const std::uint16_t code = source.Read(count_bytes); code != dos::kIoOk) return code;
  const std::uint16_t entries = GetWord(count_bytes.data());
  // Follows the sequential reads without seeking: a directory at 8 has its entries at 10, 22, 34
  // and so on.
  std::uint32_t position = directory + 2;
  for (std::uint16_t i = 0; i < entries; ++i, position += kEntrySize) {
    std::array<std::uint8_t, kEntrySize> entry{};
    if (const std::uint16_t code = source.Read(entry); code != dos::kIoOk) return code;
    TakeEntry(entry, position, info);
  }

  // Has to come before the check, which would otherwise refuse a file for leaving out a field such
  // as Compression or FillOrder.
  ApplyDefaults(info);
  if (!Supported(info)) return kTifUnsupported;
  // ReadTifLines relies on a nonzero width: with 0 its column loop would consume no bytes and
  // `remaining` would never fall.
  if (info.Width == 0 || info.Height == 0) return kTifNotTiff;
  return dos::kIoOk;
}

std::uint16_t ReadTifLines(ImageByteSource& source, const TiffInfo& info, PictureLineSink& sink) {
  // Lives across rows and strips and starts at 0, so a picture 320 pixels wide is stored with
  // black in columns 320 to 639.
  std::array<std::uint8_t, kRowBufferSize> row{};
  std::array<std::uint8_t, kRowBufferSize> buffer{};
  for (std::uint32_t s = 0; s < info.StripCount; ++s) {
    std::uint32_t offset = 0;
    std::uint32_t remaining = 0;
    if (const std::uint16_t code =
            ReadArrayValue(source, info.StripOffsetsLocation, info.StripOffsetsSize, s, offset);
        code != dos::kIoOk) {
      return code;
    }
    if (const std::uint16_t code = ReadArrayValue(source, info.StripByteCountsLocation,
                                                  info.StripByteCountsSize, s, remaining);
        code != dos::kIoOk) {
      return code;
    }
    if (const std::uint16_t code = source.Seek(offset); code != dos::kIoOk) return code;
    // Each strip starts with an empty buffer and a new row, as strips need not follow one another
    // in the file.
    std::size_t used = 0;
    std::size_t filled = 0;
    // The strip's byte count, not Height or RowsPerStrip, decides how many rows are drawn.
    while (remaining > 0) {
      // A row the strip's count ends in the middle of is drawn as far as it
      // goes; its other pixels keep the row before.
      for (std::uint32_t column = 0; column < info.Width && remaining > 0; column += 2) {
        if (used == filled) {
          // `remaining` falls per byte used, so at a refill it is exactly what is still unread,
          // and no read passes the strip's end. A strip of 112000 bytes takes 109 reads of 1024
          // and one of 384.
          filled = std::min<std::uint32_t>(kRowBufferSize, remaining);
          used = 0;
          if (const std::uint16_t code = source.Read(std::span(buffer.data(), filled));
              code != dos::kIoOk) {
            return code;
          }
        }
        const std::uint8_t byte = buffer[used++];
        --remaining;
        // The high half is the left pixel: 0x3C gives 3, then 12. Columns past the buffer are
        // still consumed, to keep the next row aligned, but not stored.
        if (column < kRowBufferSize) row[column] = static_cast<std::uint8_t>(byte >> 4);
        // For an odd width the last byte's low half is padding and is dropped.
        if (column + 1 < std::min<std::uint32_t>(info.Width, kRowBufferSize)) {
          row[column + 1] = static_cast<std::uint8_t>(byte & 0x0F);
        }
      }
      // A full sink is a normal end: the remaining rows and strips are left unread and the result
      // is 0.
      if (!sink.StoreLine(PictureLineView(row.data(), kPictureWidth))) return dos::kIoOk;
    }
  }
  return dos::kIoOk;
}

}  // namespace orvex
