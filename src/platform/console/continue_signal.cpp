/*
 * Counts SIGCONT in an atomic that ContinueCount reads, and passes the signal on to the handler,
 * if any, that sigaction reported as previous when WatchContinueSignal installed this one.
 */
#include "platform/console/continue_signal.h"

#include <signal.h>

#include <atomic>

namespace orvex::console {
namespace {

// Only what a signal handler may touch: a lock-free counter and the handler
// that was there before.
std::atomic<std::uint32_t> g_continued{0};
struct sigaction g_previous {};
std::atomic<bool> g_installed{false};

extern "C" void OnContinue(int signal_number, siginfo_t* info, void* context) {
  g_continued.fetch_add(1, std::memory_order_relaxed);
  if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
    if (g_previous.sa_sigaction) g_previous.sa_sigaction(signal_number, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal_number);
  }
}

}  // namespace

void WatchContinueSignal() {
  // The exchange lets only the first caller install; a second installation would save OnContinue
  // as its own predecessor, and the handler would call itself without end.
  if (g_installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_sigaction = OnContinue;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCONT, &action, &g_previous);
}

std::uint32_t ContinueCount() {
  return g_continued.load(std::memory_order_relaxed);
}

}  // namespace orvex::console
