// A disk that is full after a few bytes, for the writers' tests: the limit
// on the size a file may grow to (RLIMIT_FSIZE), with SIGXFSZ ignored so
// that a write past it fails as on a full disk (EFBIG) instead of ending the
// program. In this process for the length of a scope, or for a program the
// test runs.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

namespace orvex::test_env {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = nullptr;
};

// The words that run `program` with `args` on a disk full after `blocks`
// blocks of 512 bytes (the shell's ulimit -f), SIGXFSZ ignored.
inline std::vector<std::string> WithFullDisk(unsigned blocks, const std::string& program,
                                             const std::vector<std::string>& args) {
  std::vector<std::string> words{
      "/bin/sh", "-c", "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec \"$@\"", "sh",
      program};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

}  // namespace orvex::test_env
