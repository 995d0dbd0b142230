/*
 * Defines the two globals and the reset to their start values.
 */
#include "files/files_state.h"

namespace orvex {

std::string LastImageName;
LineTransfer TheLineTransfer;

void ResetFilesState() {
  LastImageName.clear();
  TheLineTransfer = LineTransfer{};
}

}  // namespace orvex
