#include "files/files_state.h"

namespace orvex {

std::string LastImageName;

}  // namespace orvex
