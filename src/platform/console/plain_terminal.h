// The console backend of a plain terminal: the terminal the program was
// started in, as the shell left it. Clearing writes the terminal's clear
// sequence, and only when the output is a terminal; the key reader puts the
// input terminal into raw mode; the progress line is redrawn in place on the
// progress stream when that is a terminal. Suspending hands over everything
// written so far. Raw bytes (a picture) go to the text screen's terminal
// without waiting for it: a slow terminal, or one at the end of a slow link,
// takes them as fast as it can, and the program goes on meanwhile.
#pragma once

#include <cstdio>

#include "platform/console/console_backend.h"
#include "platform/console/raw_keys.h"

namespace orvex::console {

struct TerminalStreams {
  int input_fd = 0;              // keys
  std::FILE* output = stdout;    // the text screen
  std::FILE* progress = stderr;  // the progress line
};

class PlainTerminal final : public ConsoleBackend {
 public:
  explicit PlainTerminal(TerminalStreams streams = {});

  void Clear() override;
  void Suspend() override;
  void Resume() override {}

  bool ReadsKeys() const override { return false; }
  bool StartKeys() override { return keys_.Begin(); }
  std::size_t ReadKeys(std::span<char> bytes) override { return keys_.Read(bytes); }
  void StopKeys() override { keys_.End(); }
  bool WaitKeys(int timeout_ms, int stop_fd) override { return keys_.Wait(timeout_ms, stop_fd); }

  bool ShowsProgressLine() const override;
  void ShowProgress(std::string_view line) override;
  void EndProgress() override;

  bool Size(TerminalSize& size) override;
  std::size_t Write(std::string_view bytes) override;
  bool WaitWritable(int timeout_ms, int stop_fd) override;

 private:
  TerminalStreams streams_;
  RawKeys keys_;
};

}  // namespace orvex::console
