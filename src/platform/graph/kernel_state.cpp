/*
 * Holds the one kernel state that drawing calls share, and gates them on graphics mode.
 */
#include "platform/graph/kernel_state.h"

#include <algorithm>

namespace orvex::graph {
namespace {

KernelState g_kernel;

}  // namespace

KernelState& Kernel() {
  return g_kernel;
}

bool RequireGraphics() {
  if (g_kernel.initialised) return true;
  g_kernel.result = grNoInitGraph;
  return false;
}

void SetResult(int code) {
  g_kernel.result = code;
}

// Saturates instead of wrapping: 40000 becomes 32767.
int ClampCoordinate(int value) {
  return std::clamp(value, kMinCoordinate, kMaxCoordinate);
}

}  // namespace orvex::graph
