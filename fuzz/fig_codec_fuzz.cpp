// The FIG reader's header step and line loop on a memory buffer: the same
// inputs as the whole load path, many times faster, for long sessions.
#include <cstddef>
#include <cstdint>

#include "files/fig_format.h"
#include "files/memory_stream.h"
#include "page_line_counter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvex::MemoryByteSource source(std::span(data, size));
  orvex::FigHeader header;
  if (orvex::ReadFigHeader(source, header) != 0) return 0;
  orvex::fuzz::PageLineCounter lines;
  orvex::ReadFigLines(source, header, lines);
  return 0;
}
