// The signals that ask a run to stop, caught into its stop token for as long
// as a StopSignals lives: Ctrl+C (SIGINT) and SIGTERM, as a person, `timeout`
// or a service manager send them; SIGHUP (the terminal went away); SIGQUIT
// (Ctrl+\); SIGUSR1, whose default would end the program without a word.
// Each only asks for the stop, so that the command ends as Esc ends it and
// keeps what it received. A second of them ends the program at once, as the
// signal would have, after removing the file registered with
// RemoveOnSignalExit (a half-written output's temporary file), unless the
// catcher only stops (the text framework's own).
//
// One StopSignals catches at a time; a nested one takes over and gives the
// signals back to the outer one when it ends.
#pragma once

#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/stop/stop_token.h"

namespace orvex::stop {

// What a command catches: every signal above.
inline constexpr std::array<int, 5> kStopSignalNumbers = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                                          SIGUSR1};

enum class SecondSignal : std::uint8_t { kEndsTheProgram, kOnlyStops };

class StopSignals {
 public:
  StopSignals(StopToken& token, std::initializer_list<int> signals,
              SecondSignal second = SecondSignal::kEndsTheProgram);
  explicit StopSignals(StopToken& token);  // kStopSignalNumbers
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  friend void OnStopSignal(int signal_number);
  friend void RemoveOnSignalExit(const char* path);

  struct Caught {
    int signal_number = 0;
    struct sigaction previous {};
  };

  StopToken& token_;
  SecondSignal second_;
  std::vector<Caught> caught_;
  StopSignals* outer_ = nullptr;
  // The file to remove, where the handler reads it without allocating;
  // `removable_` is set only while the path is whole.
  std::array<char, PATH_MAX> removable_path_{};
  volatile std::sig_atomic_t removable_ = 0;
  volatile std::sig_atomic_t seen_ = 0;
};

// A file to remove when a second signal ends the program: at most one at a
// time, kept by the StopSignals that catches now (none: nothing to do); an
// empty or null path, or one too long to keep, clears it.
void RemoveOnSignalExit(const char* path);

}  // namespace orvex::stop
