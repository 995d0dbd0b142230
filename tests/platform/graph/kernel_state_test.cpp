/*
 * Checks that assigning a default-constructed KernelState undoes earlier changes to the shared
 * kernel state.
 */
#include "platform/graph/kernel_state.h"

#include <gtest/gtest.h>

namespace orvex::graph {
namespace {

TEST(KernelState, AResetStateEqualsAFreshOne) {
  KernelState& kernel = Kernel();
  kernel.registered = true;
  kernel.result = grNoInitGraph;
  kernel.colour = 9;
  kernel.write_mode = WriteMode::kXor;
  kernel.bit_mask = 0x0F;
  EXPECT_FALSE(kernel == KernelState{});
  // Kernel() returns the same object each time, so `kernel` sees this reset.
  Kernel() = {};
  EXPECT_TRUE(kernel == KernelState{});
  EXPECT_EQ(kernel.colour, kMaxColour);
}

}  // namespace
}  // namespace orvex::graph
