/*
 * Routes caught signals into a StopToken through g_catching, which points at the innermost
 * StopSignals. Its constructor saves each signal's previous action and its destructor puts it
 * back, so nested scopes must end in reverse order. The handler and RemoveOnSignalExit both work
 * on that innermost scope.
 */
#include "platform/stop/stop_signals.h"

#include <unistd.h>

#include <cstring>

namespace orvex::stop {
namespace {

// The handler's way to the catching scope; a signal handler has no other.
StopSignals* volatile g_catching = nullptr;

void Install(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No SA_RESTART: a blocking call that the stop interrupts returns.
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, previous);
}

}  // namespace

void OnStopSignal(int signal_number) {
  StopSignals* scope = g_catching;
  if (scope == nullptr) return;
  scope->token_.Request(signal_number);
  scope->seen_ = scope->seen_ + 1;
  // seen_ counts the scope's signals together: SIGINT and then SIGTERM makes 2 and goes on.
  if (scope->seen_ < 2 || scope->second_ == SecondSignal::kOnlyStops) return;
  if (scope->removable_) unlink(scope->removable_path_.data());
  Install(signal_number, SIG_DFL, nullptr);
  // The signal stays blocked while its handler runs, so the default action takes it on return.
  raise(signal_number);
}

StopSignals::StopSignals(StopToken& token, std::initializer_list<int> signals, SecondSignal second)
    : token_(token), second_(second), outer_(g_catching) {
  g_catching = this;
  caught_.reserve(signals.size());
  for (const int signal_number : signals) {
    Caught caught{signal_number, {}};
    Install(signal_number, &OnStopSignal, &caught.previous);
    caught_.push_back(caught);
  }
}

StopSignals::StopSignals(StopToken& token)
    : StopSignals(token, {kStopSignalNumbers[0], kStopSignalNumbers[1], kStopSignalNumbers[2],
                          kStopSignalNumbers[3], kStopSignalNumbers[4]}) {}

StopSignals::~StopSignals() {
  // Newest first, so a number listed twice ends with the action it had at the start.
  for (auto it = caught_.rbegin(); it != caught_.rend(); ++it)
    sigaction(it->signal_number, &it->previous, nullptr);
  g_catching = outer_;
}

void RemoveOnSignalExit(const char* path) {
  StopSignals* scope = g_catching;
  if (scope == nullptr) return;
  // Cleared before the copy, so a signal in the middle of it finds no half-written path.
  scope->removable_ = 0;
  const std::size_t length = path ? std::strlen(path) : 0;
  if (length == 0 || length >= scope->removable_path_.size()) return;
  std::memcpy(scope->removable_path_.data(), path, length + 1);
  scope->removable_ = 1;
}

}  // namespace orvex::stop
