// The GIF reader through its whole load path: header, line loop, page.
#include <cstddef>
#include <cstdint>

#include "files/image_load_save.h"
#include "fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvex::fuzz::LoadBytes(orvex::LoadGifImage, data, size);
  return 0;
}
