/*
 * Forwards terminal work to one backend and remembers what is open: the suspension depth, the key
 * reader and the progress line. Those flags make StopKeys and EndProgress harmless to repeat. The
 * destructor and SetBackend call both while the old backend still exists, so whatever it started
 * is ended through it.
 */
#include "platform/console/console.h"

#include <utility>

#include "platform/console/plain_terminal.h"

namespace orvex::console {

Console::Console(std::unique_ptr<ConsoleBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<PlainTerminal>();
}

Console::~Console() {
  StopKeys();
  EndProgress();
}

void Console::SetBackend(std::unique_ptr<ConsoleBackend> backend) {
  if (!backend) return;
  StopKeys();
  EndProgress();
  backend_ = std::move(backend);
}

void Console::Clear() {
  if (text_screen_) backend_->Clear();
}

void Console::Suspend() {
  if (suspensions_++ == 0) backend_->Suspend();
}

void Console::Resume() {
  // An unmatched Resume is ignored, which keeps the depth from going negative.
  if (suspensions_ == 0) return;
  if (--suspensions_ > 0) return;
  // The backend's own reader takes standard input back alone.
  if (backend_->ReadsKeys()) StopKeys();
  backend_->Resume();
}

bool Console::StartKeys() {
  if (keys_started_) return true;
  // A self-reading backend must be suspended first.
  if (backend_->ReadsKeys() && !suspended()) return false;
  keys_started_ = backend_->StartKeys();
  return keys_started_;
}

std::size_t Console::ReadKeys(std::span<char> bytes) {
  // Returns 0 when the reader is not running, without asking the backend.
  return keys_started_ ? backend_->ReadKeys(bytes) : 0;
}

void Console::StopKeys() {
  if (!keys_started_) return;
  backend_->StopKeys();
  keys_started_ = false;
}

void Console::ShowProgress(std::string_view line) {
  backend_->ShowProgress(line);
  progress_shown_ = true;
}

void Console::EndProgress() {
  if (!progress_shown_) return;
  backend_->EndProgress();
  progress_shown_ = false;
}

Console& TheConsole() {
  static Console console(std::make_unique<PlainTerminal>());
  return console;
}

}  // namespace orvex::console
