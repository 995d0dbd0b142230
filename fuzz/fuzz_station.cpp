#include "fuzz_station.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pc/machine.h"
#include "platform/vga/vga_card.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex::fuzz {

namespace {

struct Station {
  Station() : machine(pc::TimeBase::kVirtual), card(machine, vga::CardKind::kVga) {
    pc::SetActiveMachine(&machine);
    TheSettings = DefaultSettings();
    DeriveReceiverParams();
    ResetScreenState();
    if (RegisterDisplayDriver() < 0 || OpenScreenImage() != 0) {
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

  pc::Machine machine;
  vga::VgaCard card;
  int fd = -1;
  std::string name;
};

Station& TheStation() {
  static Station station;
  return station;
}

}  // namespace

std::uint16_t LoadBytes(Loader loader, const std::uint8_t* data, std::size_t size) {
  Station& station = TheStation();
  if (ftruncate(station.fd, 0) != 0 ||
      (size > 0 && pwrite(station.fd, data, size, 0) != static_cast<ssize_t>(size))) {
    std::perror("fuzz input");
    std::abort();
  }
  RgbPalette palette{};
  return loader(station.name, 1, palette);
}

}  // namespace orvex::fuzz
