// One station at a time on a station directory: the station that writes
// the settings back holds a lock (flock) on the file "orvex.lock" in the
// directory for as long as it runs, and writes its process number into it.
// A second station finds the lock held, is told by whom, and leaves the
// settings file alone. The lock goes with the process, however it ends;
// a station that ends normally also removes the file.
#pragma once

#include <string>

namespace orvex::dos {

inline constexpr const char* kStationLockName = "orvex.lock";

class StationLock {
 public:
  enum class State {
    kHeld,         // this station holds it
    kElsewhere,    // another station holds it
    kUnavailable,  // no lock file can be had (a directory that cannot be written)
  };

  StationLock() = default;
  ~StationLock();
  StationLock(const StationLock&) = delete;
  StationLock& operator=(const StationLock&) = delete;

  // Takes the lock in `directory` (with its trailing "/"; made when
  // missing), without waiting.
  State Take(const std::string& directory);
  State state() const { return state_; }
  // Who holds it when another does ("process 4711"), or why none could be had.
  const std::string& holder() const { return holder_; }

 private:
  void Release();

  std::string path_;
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string holder_;
};

}  // namespace orvex::dos
