// The terminal's keys as bytes, for a graphics screen that runs without a
// window: a terminal descriptor in raw, non-blocking mode, so that every key
// arrives as it is typed. Ctrl+C still interrupts the program, Ctrl+Z still
// stops it; once it is continued, the raw mode is put back before the next
// read (the shell may have given the terminal its own modes meanwhile). Only a
// console backend owns one (console.h says who may read standard input).
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvex::console {

class RawKeys {
 public:
  explicit RawKeys(int fd);
  ~RawKeys();
  RawKeys(const RawKeys&) = delete;
  RawKeys& operator=(const RawKeys&) = delete;

  // Raw mode on (false when the descriptor is not a terminal); End puts the
  // terminal back as it was.
  bool Begin();
  void End();
  bool active() const { return active_; }

  // The bytes typed since the last call, as many as fit; 0 when none (or
  // when not active).
  std::size_t Read(std::span<char> bytes);
  // Waits up to `timeout_ms` for bytes to read (false when not active, and
  // false as soon as `stop_fd` becomes readable; -1 for none).
  bool Wait(int timeout_ms, int stop_fd = -1) const;

 private:
  void ReapplyAfterContinue();

  int fd_;
  bool active_ = false;
  termios saved_{};
  int saved_flags_ = 0;
  std::uint32_t continued_ = 0;  // ContinueCount when raw mode was last set
};

}  // namespace orvex::console
