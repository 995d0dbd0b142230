// The console: the one owner of the terminal the program runs in. Nothing
// else writes control sequences to it or reads standard input. It clears the
// text screen, hands the terminal over around graphics episodes and child
// programs, reads the terminal's keys for graphics screens without a window,
// and shows the progress line of a long job; a backend (console_backend.h)
// does the work.
//
// The console arbitrates standard input between its backend's own reader
// (the text framework's event loop) and the key reader: the key reader runs
// only while such a backend has handed the terminal over (Suspend), and is
// stopped before the backend takes it back (Resume) or is replaced.
//
// While the terminal is handed over, a graphics screen may be drawn in it:
// the console queues the bytes and the terminal takes them as fast as it can
// (Write, Flush), and asks the terminal questions whose replies arrive among
// the typed keys (Ask).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/console/console_backend.h"
#include "platform/stop/stop_token.h"

namespace orvex::console {

class Console {
 public:
  explicit Console(std::unique_ptr<ConsoleBackend> backend);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Puts another backend in charge (the text framework at its start); the
  // old one's key reader and progress line are ended first. A null backend
  // is refused.
  void SetBackend(std::unique_ptr<ConsoleBackend> backend);
  ConsoleBackend& backend() { return *backend_; }

  // Whether the terminal shows the program's text screen, so that clearing
  // it is the program's business. Off (a script, a decode in a terminal):
  // Clear leaves the terminal as it is.
  void SetTextScreen(bool text_screen) { text_screen_ = text_screen; }
  bool text_screen() const { return text_screen_; }
  void Clear();

  // Nested: the backend hands the terminal over at the first Suspend and
  // takes it back at the matching Resume.
  void Suspend();
  void Resume();
  bool suspended() const { return suspensions_ > 0; }

  // False when the terminal cannot be read (no terminal, or the backend
  // reads it itself and holds it now).
  bool StartKeys();
  // Keys given back (PutBackKeys) come first.
  std::size_t ReadKeys(std::span<char> bytes);
  void StopKeys();
  bool keys_started() const { return keys_started_; }
  void PutBackKeys(std::string_view bytes) { put_back_.append(bytes); }

  // The run's stop (not owned; null for none): the waits below end at once
  // when it comes.
  void SetStopToken(const stop::StopToken* token) { stop_ = token; }

  // Writes `question` and collects what the terminal sends until `answered`
  // holds for it, `timeout_ms` has passed or the stop comes; the key reader
  // must be running. Keys typed meanwhile are among the bytes returned.
  using Answered = std::function<bool(std::string_view reply)>;
  std::string Ask(std::string_view question, const Answered& answered, int timeout_ms);

  // False when the text screen is not a terminal.
  bool Size(TerminalSize& size) { return backend_->Size(size); }
  // Queues bytes for the terminal and sends what it takes now.
  void Write(std::string_view bytes);
  // Sends more of the queue, waiting up to `timeout_ms` for the terminal
  // (or until the stop); true when nothing is left.
  bool Flush(int timeout_ms = 0);
  std::size_t unsent() const { return unsent_.size(); }
  std::uint64_t bytes_sent() const { return bytes_sent_; }
  // Drops what the terminal has not taken (it is gone, or will not take it).
  void DropUnsent() { unsent_.clear(); }

  bool ShowsProgressLine() const { return backend_->ShowsProgressLine(); }
  void ShowProgress(std::string_view line);
  // Ends a progress line that is shown; nothing otherwise.
  void EndProgress();

 private:
  std::unique_ptr<ConsoleBackend> backend_;
  bool text_screen_ = false;
  int suspensions_ = 0;
  bool keys_started_ = false;
  bool progress_shown_ = false;
  std::string put_back_;
  std::string unsent_;
  std::uint64_t bytes_sent_ = 0;
  const stop::StopToken* stop_ = nullptr;

  bool Stopped() const { return stop_ != nullptr && stop_->stopped(); }
  int StopFd() const { return stop_ != nullptr ? stop_->fd() : -1; }
};

// The program's console: a plain terminal on standard input, output and
// error until another backend is set.
Console& TheConsole();

}  // namespace orvex::console
