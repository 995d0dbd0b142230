// Reading one of the station's small files (the settings record, the
// wiring) whole, and never more than it can be: the file is opened without
// waiting (a FIFO nobody writes, a terminal or another device is not waited
// on), only a regular file is read, and one larger than its bound is
// refused before a byte is taken. A link is followed to the file it leads
// to, and what that is counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::dos {

enum class SmallFileRefusal {
  kNone,
  kMissing,     // no file of the name (2), or a directory on the way missing (3)
  kUnreadable,  // the file may not be read (5), or the read failed
  kNotRegular,  // a FIFO, a device, a socket or a directory
  kTooLarge,    // more bytes than the bound
};

struct SmallFile {
  std::string bytes;       // the whole file, when it was read
  std::uint16_t code = 0;  // the run time's I/O code; 0 when it was read
  SmallFileRefusal refusal = SmallFileRefusal::kNone;
  std::uint64_t size = 0;  // a regular file's size
  std::string why;  // the refusal in words ("is a FIFO, not a file"); empty when read or missing
};

SmallFile ReadSmallFile(const std::string& path, std::size_t max_bytes);

}  // namespace orvex::dos
