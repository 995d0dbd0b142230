#include "capture/receiver_state.h"

namespace orvex {

ReceiverState TheReceiverState;

}  // namespace orvex
