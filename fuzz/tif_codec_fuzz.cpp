// The TIF reader's header step and strip loop on a memory buffer: the same
// inputs as the whole load path, many times faster, for long sessions.
#include <cstddef>
#include <cstdint>

#include "files/memory_stream.h"
#include "files/tif_format.h"
#include "page_line_counter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvex::MemoryByteSource source(std::span(data, size));
  orvex::TiffInfo info;
  if (orvex::ReadTifHeader(source, info) != 0) return 0;
  orvex::fuzz::PageLineCounter lines;
  orvex::ReadTifLines(source, info, lines);
  return 0;
}
