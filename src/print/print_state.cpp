#include "print/print_state.h"

namespace orvex {

PrintState ThePrintState;

}  // namespace orvex
