// The console's backend while the text framework holds the terminal. The
// console's Suspend and Resume (which SuspendTextInterface and
// ResumeTextInterface go through) stop and start the framework's four
// managers; the framework reads the keys itself while it runs, so the
// console's key reader for graphics screens without a window works only
// while the framework is suspended, and clearing and the progress line are
// the plain terminal's then. The application installs it for its lifetime.
#pragma once

#include "platform/console/console_backend.h"
#include "platform/console/plain_terminal.h"

namespace orvex::tv {

class TextConsole final : public console::ConsoleBackend {
 public:
  void Clear() override;
  void Suspend() override;
  void Resume() override;

  bool ReadsKeys() const override { return true; }
  bool StartKeys() override;
  std::size_t ReadKeys(std::span<char> bytes) override { return plain_.ReadKeys(bytes); }
  void StopKeys() override { plain_.StopKeys(); }
  bool WaitKeys(int timeout_ms, int stop_fd) override {
    return plain_.WaitKeys(timeout_ms, stop_fd);
  }

  bool ShowsProgressLine() const override;
  void ShowProgress(std::string_view line) override;
  void EndProgress() override;

  bool Size(console::TerminalSize& size) override { return plain_.Size(size); }
  std::size_t Write(std::string_view bytes) override { return plain_.Write(bytes); }
  bool WaitWritable(int timeout_ms, int stop_fd) override {
    return plain_.WaitWritable(timeout_ms, stop_fd);
  }

 private:
  bool suspended_ = false;
  console::PlainTerminal plain_;
};

}  // namespace orvex::tv
