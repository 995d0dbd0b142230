// The console as the one owner of the terminal: what reaches the terminal
// (clearing, the progress line), the nesting of suspend and resume, and who
// may read standard input when.
#include "platform/console/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/plain_terminal.h"
#include "support/pseudo_terminal.h"

namespace orvex::console {
namespace {

// A backend that reads keys itself (as the text framework's does) and writes
// down what the console asks of it.
class RecordingBackend final : public ConsoleBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
  void Clear() override { calls_.push_back("clear"); }
  void Suspend() override { calls_.push_back("suspend"); }
  void Resume() override { calls_.push_back("resume"); }
  bool ReadsKeys() const override { return true; }
  bool StartKeys() override {
    calls_.push_back("start keys");
    return true;
  }
  std::size_t ReadKeys(std::span<char> bytes) override {
    bytes[0] = 'k';
    return 1;
  }
  void StopKeys() override { calls_.push_back("stop keys"); }
  bool WaitKeys(int, int) override { return false; }
  bool ShowsProgressLine() const override { return true; }
  void ShowProgress(std::string_view line) override { calls_.push_back(std::string(line)); }
  void EndProgress() override { calls_.push_back("end progress"); }
  bool Size(TerminalSize&) override { return false; }
  std::size_t Write(std::string_view bytes) override { return bytes.size(); }
  bool WaitWritable(int, int) override { return true; }

 private:
  std::vector<std::string>& calls_;
};

using Calls = std::vector<std::string>;

TEST(Console, ClearsTheTextScreenOnlyWhenTheTerminalShowsIt) {
  Calls calls;
  Console console(std::make_unique<RecordingBackend>(calls));
  console.Clear();  // a script's terminal keeps what it shows
  EXPECT_TRUE(calls.empty());
  console.SetTextScreen(true);
  console.Clear();
  EXPECT_EQ(calls, Calls{"clear"});
}

TEST(Console, OnlyTheOutermostSuspendAndResumeReachTheBackend) {
  Calls calls;
  Console console(std::make_unique<RecordingBackend>(calls));
  console.Resume();  // nothing to resume
  console.Suspend();
  console.Suspend();
  EXPECT_TRUE(console.suspended());
  console.Resume();
  EXPECT_TRUE(console.suspended());
  console.Resume();
  EXPECT_FALSE(console.suspended());
  EXPECT_EQ(calls, (Calls{"suspend", "resume"}));
}

// The key reader and a backend that reads standard input itself never read
// it at the same time.
TEST(Console, TheKeyReaderRunsOnlyWhileAKeyReadingBackendHasHandedTheTerminalOver) {
  Calls calls;
  Console console(std::make_unique<RecordingBackend>(calls));
  std::array<char, 8> bytes{};
  EXPECT_FALSE(console.StartKeys());
  EXPECT_EQ(console.ReadKeys(bytes), 0u);
  console.Suspend();
  ASSERT_TRUE(console.StartKeys());
  EXPECT_EQ(console.ReadKeys(bytes), 1u);
  console.Resume();
  EXPECT_FALSE(console.keys_started());
  EXPECT_EQ(calls, (Calls{"suspend", "start keys", "stop keys", "resume"}));
}

TEST(Console, ANewBackendTakesOverWithTheKeysStoppedAndTheProgressLineEnded) {
  Calls old_calls;
  Calls new_calls;
  Console console(std::make_unique<RecordingBackend>(old_calls));
  console.Suspend();
  ASSERT_TRUE(console.StartKeys());
  console.ShowProgress("50%");
  console.SetBackend(std::make_unique<RecordingBackend>(new_calls));
  EXPECT_EQ(old_calls, (Calls{"suspend", "start keys", "50%", "stop keys", "end progress"}));
  EXPECT_FALSE(console.keys_started());
  console.SetBackend(nullptr);  // refused: the console always has a backend
  console.EndProgress();        // no line shown on the new one
  EXPECT_TRUE(new_calls.empty());
}

TEST(PlainTerminal, ClearsAndRedrawsTheProgressLineOnATerminal) {
  test::Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  std::FILE* terminal = fdopen(dup(pty.slave()), "w");
  ASSERT_NE(terminal, nullptr);
  {
    Console console(std::make_unique<PlainTerminal>(TerminalStreams{-1, terminal, terminal}));
    console.SetTextScreen(true);
    console.Clear();
    EXPECT_EQ(pty.Written(), "\x1b[H\x1b[2J");
    ASSERT_TRUE(console.ShowsProgressLine());
    console.ShowProgress("receiving, line 1");
    console.ShowProgress("receiving, line 2");
    console.EndProgress();
    EXPECT_EQ(pty.Written(), "\r\x1b[Kreceiving, line 1\r\x1b[Kreceiving, line 2\r\n");
  }
  std::fclose(terminal);
}

TEST(PlainTerminal, WritesNoControlSequencesIntoAFile) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    Console console(std::make_unique<PlainTerminal>(TerminalStreams{-1, file, file}));
    console.SetTextScreen(true);
    console.Clear();
    EXPECT_FALSE(console.ShowsProgressLine());
    EXPECT_FALSE(console.StartKeys());  // no terminal to read
  }
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

TEST(PlainTerminal, ReadsTheTerminalRawWhileTheKeysRunAndPutsItBack) {
  test::Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  Console console(std::make_unique<PlainTerminal>(TerminalStreams{pty.slave(), nullptr, nullptr}));
  ASSERT_TRUE(console.StartKeys());  // a plain terminal has no reader of its own
  EXPECT_FALSE(pty.Canonical());
  pty.Type("\x1b[A");
  std::array<char, 8> bytes{};
  std::size_t got = 0;
  for (int attempt = 0; attempt < 1000 && got == 0; ++attempt)
    got = console.ReadKeys(bytes);
  EXPECT_EQ(std::string(bytes.data(), got), "\x1b[A");
  console.StopKeys();
  EXPECT_TRUE(pty.Canonical());
}

// A pseudo-terminal as the program's terminal: keys and replies typed on
// its master side, the program's output read there.
class TerminalConsole : public testing::Test {
 protected:
  void SetUp() override {
    if (!pty_.ok()) GTEST_SKIP() << "no pseudo-terminal here";
    output_ = fdopen(dup(pty_.slave()), "w");
    ASSERT_NE(output_, nullptr);
    console_ = std::make_unique<Console>(
        std::make_unique<PlainTerminal>(TerminalStreams{pty_.slave(), output_, nullptr}));
  }
  void TearDown() override {
    console_.reset();
    if (output_) std::fclose(output_);
  }

  test::Pty pty_;
  std::FILE* output_ = nullptr;
  std::unique_ptr<Console> console_;
};

TEST_F(TerminalConsole, AQuestionsReplyIsCollectedUntilItIsCompleteAndKeysAreGivenBack) {
  ASSERT_TRUE(console_->StartKeys());
  pty_.Type("x\x1b[?62;4cy");  // the terminal answers at once; keys around it
  const std::string reply = console_->Ask(
      "\x1b[c", [](std::string_view r) { return r.find('c') != std::string_view::npos; }, 5000);
  EXPECT_EQ(pty_.Written(), "\x1b[c");
  EXPECT_EQ(reply.substr(0, 7), "x\x1b[?62;");
  console_->PutBackKeys("xy");
  std::array<char, 8> bytes{};
  EXPECT_EQ(std::string(bytes.data(), console_->ReadKeys(bytes)), "xy");
  console_->StopKeys();
}

TEST_F(TerminalConsole, ASilentTerminalIsGivenUpOnAtTheTimeOut) {
  ASSERT_TRUE(console_->StartKeys());
  const std::string reply = console_->Ask(
      "\x1b[c", [](std::string_view) { return false; }, 0);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(pty_.Written(), "\x1b[c");
}

// The run's stop ends the wait for a terminal that does not answer, however
// long it was to be, whenever the stop comes (another thread asks for it).
TEST_F(TerminalConsole, TheStopEndsTheWaitForASilentTerminal) {
  stop::StopToken stop;
  console_->SetStopToken(&stop);
  ASSERT_TRUE(console_->StartKeys());
  constexpr int kAnHourMs = 3'600'000;
  std::thread stopper([&] { stop.Request(); });
  const std::string reply = console_->Ask(
      "\x1b[c", [](std::string_view) { return false; }, kAnHourMs);
  stopper.join();
  EXPECT_EQ(reply, "");
  console_->StopKeys();
  console_->SetStopToken(nullptr);
}

TEST_F(TerminalConsole, TellsTheTerminalsSizeAndSendsItsBytesAsTheyStand) {
  winsize ws{};
  ws.ws_col = 120;
  ws.ws_row = 40;
  ws.ws_xpixel = 1200;
  ws.ws_ypixel = 800;
  ASSERT_EQ(ioctl(pty_.slave(), TIOCSWINSZ, &ws), 0);
  TerminalSize size;
  ASSERT_TRUE(console_->Size(size));
  EXPECT_EQ(size, (TerminalSize{120, 40, 1200, 800}));
  console_->Write("\x1bPq#0~~\x1b\\");
  EXPECT_TRUE(console_->Flush(1000));
  EXPECT_EQ(console_->unsent(), 0u);
  EXPECT_EQ(console_->bytes_sent(), 9u);
  EXPECT_EQ(pty_.Written(), "\x1bPq#0~~\x1b\\");
}

TEST(PlainTerminal, TellsNoSizeWithoutATerminal) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    Console console(std::make_unique<PlainTerminal>(TerminalStreams{-1, file, file}));
    TerminalSize size;
    EXPECT_FALSE(console.Size(size));
  }
  std::fclose(file);
}

}  // namespace
}  // namespace orvex::console
