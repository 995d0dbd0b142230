// The GIF reader's header step and decoder on a memory buffer: the same
// inputs as the whole load path, many times faster, for long sessions.
#include <cstddef>
#include <cstdint>

#include "files/gif_reader.h"
#include "files/memory_stream.h"
#include "page_line_counter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvex::MemoryByteSource source(std::span(data, size));
  orvex::GifPicture picture;
  if (orvex::ReadGifHeader(source, picture) != 0) return 0;
  orvex::fuzz::PageLineCounter lines;
  orvex::ReadGifLines(source, picture, lines);
  return 0;
}
