/*
 * Turns stop signals into a flag that the program polls. SA_RESETHAND restores the default action
 * as the handler is entered, so a repeat of the same signal ends the process.
 */
#include "app/stop_signal.h"

#include <csignal>

namespace orvex {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
// Remembers whether SIGHUP was taken, so that the release leaves it alone otherwise.
bool hang_up_caught = false;

void OnStopSignal(int) {
  stop_signal = 1;
}

}  // namespace

void CatchStopSignals(bool hang_up) {
  stop_signal = 0;
  hang_up_caught = hang_up;
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  // No SA_RESTART: a read from a pipe that waits for more audio returns.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  if (hang_up) sigaction(SIGHUP, &action, nullptr);
}

void ReleaseStopSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (hang_up_caught) std::signal(SIGHUP, SIG_DFL);
  hang_up_caught = false;
}

bool StopSignalled() {
  return stop_signal != 0;
}

}  // namespace orvex
