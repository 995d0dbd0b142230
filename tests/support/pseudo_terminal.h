// A pseudo-terminal for tests of what the program does with a terminal: the
// slave side is the program's terminal, the master side types into it and
// reads what the program wrote.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace orvex::test {

class Pty {
 public:
  Pty() {
    ok_ = openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0;
    if (ok_) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    if (ok_) {
      close(master_);
      close(slave_);
    }
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return ok_; }
  int slave() const { return slave_; }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    tcdrain(master_);
  }
  // What the program has written to the terminal so far (output processing
  // of the line discipline included: "\n" arrives as "\r\n").
  std::string Written() {
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(master_, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  bool Canonical() const {
    termios t{};
    tcgetattr(slave_, &t);
    return (t.c_lflag & ICANON) != 0;
  }

 private:
  bool ok_ = false;
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace orvex::test
