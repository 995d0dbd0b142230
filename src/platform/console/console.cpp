/*
 * Stands between the program and one terminal backend, which does the actual input and output.
 * Output collects in unsent_ and leaves through Flush as the backend takes it; input comes from
 * put_back_ first, then from the backend. Keys must be started before ReadKeys or Ask gives
 * anything, and a backend that reads keys itself must be suspended before they can start.
 */
#include "platform/console/console.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/console/plain_terminal.h"

namespace orvex::console {
namespace {

constexpr std::size_t kReplyReadBytes = 256;

// Monotonic, so that a change of the system clock cannot stretch or cut a timeout.
std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace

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
  if (suspensions_ == 0) return;
  if (--suspensions_ > 0) return;
  // The backend's own reader takes standard input back alone.
  if (backend_->ReadsKeys()) StopKeys();
  backend_->Resume();
}

bool Console::StartKeys() {
  if (keys_started_) return true;
  if (backend_->ReadsKeys() && !suspended()) return false;
  keys_started_ = backend_->StartKeys();
  return keys_started_;
}

std::size_t Console::ReadKeys(std::span<char> bytes) {
  if (!keys_started_) return 0;
  if (!put_back_.empty()) {
    const std::size_t n = std::min(bytes.size(), put_back_.size());
    std::copy_n(put_back_.begin(), n, bytes.begin());
    // What did not fit stays for the next call: 5 bytes put back and a 3-byte buffer leave 2.
    put_back_.erase(0, n);
    return n;
  }
  return backend_->ReadKeys(bytes);
}

void Console::StopKeys() {
  put_back_.clear();
  if (!keys_started_) return;
  backend_->StopKeys();
  keys_started_ = false;
}

std::string Console::Ask(std::string_view question, const Answered& answered, int timeout_ms) {
  std::string reply;
  if (!keys_started_) return reply;
  // Taken before the flush, so sending and waiting share timeout_ms: 200 ms with 150 spent sending
  // leave 50 for the reply.
  const std::int64_t deadline = MonotonicMs() + timeout_ms;
  unsent_.append(question);
  Flush(timeout_ms);
  std::array<char, kReplyReadBytes> buffer{};
  for (;;) {
    std::size_t n = 0;
    while ((n = ReadKeys(buffer)) > 0)
      reply.append(buffer.data(), n);
    // Tested after the waiting bytes are drained and before the deadline, so a reply already there
    // counts even when the time is used up.
    if (answered(reply)) break;
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0 || Stopped() || !backend_->WaitKeys(static_cast<int>(left), StopFd())) break;
  }
  return reply;
}

void Console::Write(std::string_view bytes) {
  unsent_.append(bytes);
  Flush(0);
}

bool Console::Flush(int timeout_ms) {
  const std::int64_t deadline = MonotonicMs() + timeout_ms;
  while (!unsent_.empty()) {
    const std::size_t n = backend_->Write(unsent_);
    unsent_.erase(0, n);
    bytes_sent_ += n;
    if (unsent_.empty()) break;
    const std::int64_t left = deadline - MonotonicMs();
    // With a timeout of 0, left is at most 0 after the first write, so Write does not wait here.
    if (left <= 0 || Stopped() || !backend_->WaitWritable(static_cast<int>(left), StopFd())) break;
  }
  return unsent_.empty();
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
