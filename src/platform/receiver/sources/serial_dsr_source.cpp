#include "platform/receiver/sources/serial_dsr_source.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvex::receiver {
namespace {

// The signal that wakes the watching thread; a real-time one, so it is not
// mistaken for anything the terminal or the user sends.
int WakeSignal() {
  return SIGRTMIN + 4;
}

void IgnoreWake(int) {}

void InstallWakeHandler() {
  struct sigaction action {};
  action.sa_handler = &IgnoreWake;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait must return EINTR
  sigaction(WakeSignal(), &action, nullptr);
}

constexpr auto kWakeRetry = std::chrono::milliseconds(5);
// More changes than this in one wake-up are not a signal the box produces;
// the counter is then not trusted.
constexpr int kMostChangesPerWake = 64;

}  // namespace

std::unique_ptr<SerialDsrSource> SerialDsrSource::Open(const std::string& path, Status& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Status::FromErrno(errno, "cannot open serial port \"" + path + "\"");
    return nullptr;
  }
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) {
    error = Status::FromErrno(errno, "\"" + path + "\" is not a serial port with modem lines");
    ::close(fd);
    return nullptr;
  }
  const int rts = TIOCM_RTS;
  const int dtr = TIOCM_DTR;
  ioctl(fd, TIOCMBIS, &rts);
  ioctl(fd, TIOCMBIC, &dtr);
  InstallWakeHandler();
  return std::unique_ptr<SerialDsrSource>(
      new SerialDsrSource("serial port \"" + path + "\"", fd, path));
}

SerialDsrSource::SerialDsrSource(std::string description, int fd, std::string path)
    : SignalSource(std::move(description)), fd_(fd), path_(std::move(path)) {}

SerialDsrSource::~SerialDsrSource() {
  Disconnect();
  ::close(fd_);
}

void SerialDsrSource::Start(pc::MachineTime) {
  queue_.Clear();
  stopping_ = false;
  running_ = true;
  thread_ = std::thread([this] { Watch(); });
}

void SerialDsrSource::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  // The signal may arrive just before the thread enters its wait; send it
  // again until the thread has seen the flag.
  while (running_) {
    pthread_kill(thread_.native_handle(), WakeSignal());
    std::this_thread::sleep_for(kWakeRetry);
  }
  thread_.join();
}

void SerialDsrSource::Watch() {
  int lines = 0;
  bool dsr = ioctl(fd_, TIOCMGET, &lines) == 0 && (lines & TIOCM_DSR);
  serial_icounter_struct counts{};
  const bool counted = ioctl(fd_, TIOCGICOUNT, &counts) == 0;
  int dsr_count = counts.dsr;
  while (!stopping_) {
    if (ioctl(fd_, TIOCMIWAIT, TIOCM_DSR) != 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      break;
    }
    const std::int64_t now_ns = HostMonotonicNs();
    if (ioctl(fd_, TIOCMGET, &lines) != 0) {
      failed_ = true;
      break;
    }
    const bool level = lines & TIOCM_DSR;
    // The change counter tells how many changes the wait covered, so a pulse
    // shorter than the wake-up still counts as its two edges.
    int changes = level != dsr ? 1 : 0;
    if (counted && ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
      changes = counts.dsr - dsr_count;
      dsr_count = counts.dsr;
      if (changes < 0 || changes > kMostChangesPerWake || (changes % 2 == 1) != (level != dsr))
        changes = level != dsr ? 1 : 0;
    }
    for (int i = 0; i < changes; ++i) {
      dsr = !dsr;
      queue_.Push({now_ns, dsr});
    }
  }
  running_ = false;
}

pc::MachineTime SerialDsrSource::NextEventTime() const {
  if (!connected()) return pc::kNever;
  const auto edge = queue_.Front();
  return edge ? machine()->FromHostMonotonic(edge->host_ns) : pc::kNever;
}

void SerialDsrSource::RunEvent() {
  if (!connected()) return;
  if (const auto edge = queue_.Pop())
    dsr()->SetDsr(edge->high, machine()->FromHostMonotonic(edge->host_ns));
}

}  // namespace orvex::receiver
