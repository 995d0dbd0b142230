/*
 * Feeds each print job to a child lp process through one pipe and reads its complaints back
 * through a second. The first write starts the child, later writes go down the same pipe, and
 * ending the job closes the pipe, waits for the child and reports how it went. A failure sticks
 * until the job is ended, so EndJob must be called before another job can start. SIGPIPE stays
 * held until then.
 */
#include "platform/dos/printer_queue_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos/dos_file.h"

extern char** environ;

namespace orvex::dos {
namespace {

constexpr std::size_t kMaxQueueName = 127;  // what CUPS allows
constexpr std::size_t kMaxMessage = 512;    // of what lp says on standard error
constexpr int kLpRefused = -1;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::string FirstLine(std::string text) {
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

bool IsQueueName(std::string_view name) {
  if (name.empty() || name.size() > kMaxQueueName || name.front() == '-') return false;
  for (const char c : name) {
    // Unsigned, so that bytes from 0x80 up pass; as a signed char they would be negative and count
    // as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F || c == '/' || c == '#' || c == '\\' || c == '\'' || c == '"')
      return false;
  }
  return true;
}

QueuePrinterSink::~QueuePrinterSink() {
  EndJob();
}

std::uint16_t QueuePrinterSink::StartJob() {
  std::array<int, 2> input{-1, -1};
  std::array<int, 2> messages{-1, -1};
  // Close-on-exec keeps lp from inheriting our write end, with which its input would never come to
  // an end; the dup2 copies below lose the flag.
  if (pipe2(input.data(), O_CLOEXEC) != 0 || pipe2(messages.data(), O_CLOEXEC) != 0) {
    const int error_number = errno;
    for (int& fd : input)
      CloseFd(fd);
    return Fail(kIoDeviceWriteFault, std::string("lp: ") + std::strerror(error_number));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, messages[1], STDERR_FILENO);
  // lp starts with every signal at its default and none blocked, whatever
  // this program has set up for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string program = "lp";
  std::string destination = "-d";
  std::string option = "-o";
  std::string raw = "raw";
  std::vector<char*> argv{program.data(), destination.data(), queue_.data(),
                          option.data(),  raw.data(),         nullptr};
  pid_t pid = -1;
  const int spawned =
      posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child has its own copies. Were ours kept, its exit would bring neither end of file on
  // messages nor EPIPE on input.
  CloseFd(input[0]);
  CloseFd(messages[1]);
  if (spawned != 0) {
    CloseFd(input[1]);
    CloseFd(messages[0]);
    return Fail(kIoDeviceWriteFault, std::string("lp: ") + std::strerror(spawned));
  }
  child_ = pid;
  input_ = input[1];
  messages_ = messages[0];
  // Only our ends become non-blocking, so a read or write after poll cannot stall; lp's ends are
  // separate and still block.
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  fcntl(messages_, F_SETFL, fcntl(messages_, F_GETFL) | O_NONBLOCK);
  return kIoOk;
}

std::uint16_t QueuePrinterSink::Write(std::span<const std::uint8_t> bytes) {
  // A job that failed stays failed until it ends.
  if (failed_) return Fail(kIoDeviceWriteFault, last_error());
  if (child_ < 0) {
    if (const std::uint16_t started = StartJob(); started != kIoOk) {
      failed_ = true;
      return started;
    }
  }
  const Status written = WriteWithin(input_, bytes, timeout_, job_hold_);
  if (written) return kIoOk;
  const int error_number = written.code;
  failed_ = true;
  // lp has gone (or stopped reading): what it said tells why.
  CloseFd(input_);
  // FinishChild has already recorded a message when it fails; the one below serves when lp exited
  // with 0 yet did not take the bytes.
  if (FinishChild() != 0) return kIoDeviceWriteFault;
  return Fail(kIoDeviceWriteFault,
              "lp -d " + queue_ + ": " +
                  (error_number == ETIMEDOUT ? "does not take the data"
                                             : std::string(std::strerror(error_number))));
}

int QueuePrinterSink::FinishChild() {
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  std::string said;
  bool hung_up = false;
  while (!hung_up) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{messages_, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    std::array<char, 256> chunk{};
    const ssize_t got = read(messages_, chunk.data(), chunk.size());
    if (got > 0) {
      // Text past the limit is read but dropped, so lp cannot stall on a full pipe. The test comes
      // before the append: 511 bytes held plus a chunk of 256 gives 767 at most.
      if (said.size() < kMaxMessage) said.append(chunk.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      hung_up = true;
    }
  }
  CloseFd(messages_);
  int status = 0;
  pid_t waited = waitpid(child_, &status, hung_up ? 0 : WNOHANG);
  if (waited == 0) {
    // Still running after the time-out: it will not take this job.
    kill(child_, SIGKILL);
    waited = waitpid(child_, &status, 0);
    said = "lp did not finish the job";
  }
  child_ = -1;
  // Death by a signal, the kill above included, has no exit status and counts as -1.
  const int exit_code = waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : kLpRefused;
  if (exit_code != 0) {
    said = FirstLine(said);
    Fail(kIoDeviceWriteFault,
         said.empty() ? "lp -d " + queue_ + " failed (status " + std::to_string(exit_code) + ")"
                      : said);
  }
  return exit_code;
}

std::uint16_t QueuePrinterSink::EndJob() {
  bool failed = failed_;
  // Cleared here so that the next write may start a new lp.
  failed_ = false;
  if (child_ >= 0) {
    // End of file on its input tells lp the job is complete, so this comes before the wait. After
    // a failed write child_ is already -1, and nothing is waited for twice.
    CloseFd(input_);
    if (FinishChild() != 0) failed = true;
  }
  job_hold_.Release();
  return failed ? kIoDeviceWriteFault : kIoOk;
}

}  // namespace orvex::dos
