// Whether an X display answers, found out within a bound: a connection that
// is accepted and never answered (X forwarding that is gone) must not keep
// the program waiting.
#include "platform/display/x_display_probe.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace orvex::display {
namespace {

class SocketPair {
 public:
  SocketPair() { ok_ = socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) == 0; }
  ~SocketPair() {
    if (!ok_) return;
    close(fds_[0]);
    close(fds_[1]);
  }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;
  bool ok() const { return ok_; }
  int client() const { return fds_[0]; }
  int server() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
  bool ok_ = false;
};

TEST(XDisplayProbe, AServerThatAnswersAnythingIsThere) {
  SocketPair pair;
  ASSERT_TRUE(pair.ok());
  // "Failed", as a server that wants credentials says it; already on its way.
  ASSERT_EQ(write(pair.server(), "\0", 1), 1);
  EXPECT_TRUE(XConnectionAnswers(pair.client(), 1000));
  char setup[12] = {};
  ASSERT_EQ(read(pair.server(), setup, sizeof setup), 12);
  EXPECT_EQ(setup[0], 'l');  // little-endian
  EXPECT_EQ(setup[2], 11);   // protocol 11
}

TEST(XDisplayProbe, AConnectionThatIsNeverAnsweredIsGivenUpOn) {
  SocketPair pair;
  ASSERT_TRUE(pair.ok());
  EXPECT_FALSE(XConnectionAnswers(pair.client(), 0));
}

TEST(XDisplayProbe, NoServerOrNoDisplayNumberIsSaid) {
  Status why;
  EXPECT_FALSE(why = XDisplayAnswers(":65000", 1000));  // no socket by that number
  EXPECT_EQ(why.text, "no X server at :65000");
  EXPECT_FALSE(why = XDisplayAnswers("localhost", 1000));
  EXPECT_EQ(why.text, "DISPLAY 'localhost' names no display");
}

}  // namespace
}  // namespace orvex::display
