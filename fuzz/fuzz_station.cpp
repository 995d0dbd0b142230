/*
 * Runs a picture loader on raw bytes through one station and one in-memory file, both made on the
 * first LoadBytes and reused. Nothing here resets the station between inputs, so state a loader
 * leaves there is still present for the next one.
 */
#include "fuzz_station.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/station/station.h"
#include "settings/receiver_params.h"

namespace orvex::fuzz {

namespace {

struct FuzzStation {
  FuzzStation() {
    DeriveReceiverParams();
    if (station.driver_result() < 0 || station.OpenGraphics() != 0) {
      std::fprintf(stderr, "fuzz station: no screen image\n");
      std::abort();
    }
    fd = memfd_create("orvex-fuzz-input", 0);
    if (fd < 0) {
      std::perror("memfd_create");
      std::abort();
    }
    name = "/proc/self/fd/" + std::to_string(fd);
  }

  Station station{{.time_base = pc::TimeBase::kVirtual, .card = vga::CardKind::kVga}};
  int fd = -1;
  std::string name;
};

FuzzStation& TheStation() {
  static FuzzStation station;
  return station;
}

}  // namespace

std::uint16_t LoadBytes(Loader loader, const std::uint8_t* data, std::size_t size) {
  FuzzStation& station = TheStation();
  // Emptied first, so a short input after a long one keeps no old tail: 10 bytes after 100 leave
  // 10.
  if (ftruncate(station.fd, 0) != 0 ||
      (size > 0 && pwrite(station.fd, data, size, 0) != static_cast<ssize_t>(size))) {
    std::perror("fuzz input");
    std::abort();
  }
  RgbPalette palette{};
  return loader(station.name, 1, palette);
}

}  // namespace orvex::fuzz
