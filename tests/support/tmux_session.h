// A program in a real terminal for end-to-end tests: it runs in a detached
// tmux session of a fixed size on a tmux server of its own (its own socket,
// no user configuration, no status line), keys are sent as a person types
// them, and the screen is read back with capture-pane, as UTF-8 lines.
//
//   if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
//   test::TmuxSession tmux(ORVEX_PROGRAM, {.width = 80, .height = 25,
//                                          .env = {{"ORVEX_HOME", home}}});
//   ASSERT_TRUE(tmux.WaitFor("Alt-X Exit"));
//   tmux.SendKeys({"F10", "Down", "Enter"});   // tmux key names; "M-x" is Alt-X
//   tmux.SendText("10:00");                    // literal text
//   ASSERT_TRUE(tmux.WaitFor("Set clock"));
//   EXPECT_EQ(tmux.Screen()[24].substr(0, 12), " Alt-X Exit ");
//   tmux.SendKeys({"M-x"});
//   EXPECT_TRUE(tmux.WaitForExit());
//   EXPECT_EQ(tmux.ExitStatus(), 0);
//
// The program sees TERM=tmux-256color and a UTF-8 locale. The waits poll the
// screen (every 20 ms, up to a time-out): a real program in a real terminal
// takes real time. The destructor ends the tmux server and its program
// (the program gets SIGHUP).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace orvex::test {

struct TmuxOptions {
  int width = 80;
  int height = 25;
  std::vector<std::pair<std::string, std::string>> env;  // for the program
};

class TmuxSession {
 public:
  static constexpr int kDefaultTimeoutMs = 10000;
  static constexpr int kPollMs = 20;
  static constexpr int kUnknownStatus = -2;

  static bool Available() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

  explicit TmuxSession(const std::string& command, TmuxOptions options = {}) {
    socket_ = "orvex-test-" + std::to_string(getpid()) + "-" + std::to_string(++Counter());
    config_ = "/tmp/" + socket_ + ".conf";
    status_file_ = "/tmp/" + socket_ + ".status";
    std::ofstream(config_) << "set -g status off\n"
                              "set -g remain-on-exit on\n"
                              "set -g default-terminal tmux-256color\n"
                              "set -g escape-time 0\n"
                              "set -g history-limit 0\n";
    std::string env = "env LC_ALL=C.UTF-8 LANG=C.UTF-8";
    for (const auto& [name, value] : options.env)
      env += " " + name + "=" + Quote(value);
    // The pane's shell keeps the program's exit status in a file: tmux loses
    // a pane's status now and then (a SIGCHLD that comes while it waits on a
    // child of its own). Its traps run only after the program ended, so a
    // hang-up or Ctrl+C still reaches the program alone, as before.
    const std::string run = "trap true HUP INT TERM QUIT; " + env + " " + command + "; echo $? > " +
                            Quote(status_file_);
    started_ = Tmux("new-session -d -s " + kSession + " -x " + std::to_string(options.width) +
                    " -y " + std::to_string(options.height) + " " + Quote(run)) == 0;
  }

  ~TmuxSession() {
    Tmux("kill-server");
    std::remove(config_.c_str());
    std::remove(status_file_.c_str());
  }

  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  // Keys by tmux's names: "Enter", "Escape", "Tab", "BTab", "F1".."F12",
  // "Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "IC",
  // "DC", "BSpace", "M-x" (Alt), "C-y" (Ctrl), or single characters.
  void SendKeys(std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
      Tmux("send-keys -t " + kSession + " " + Quote(std::string(key)));
  }
  void SendText(std::string_view text) {
    Tmux("send-keys -t " + kSession + " -l " + Quote(std::string(text)));
  }
  // Raw bytes, as two hex digits each ("1b 5b 39 39 7e").
  void SendHex(std::string_view hex) {
    Tmux("send-keys -t " + kSession + " -H " + std::string(hex));
  }

  // The screen's rows, as UTF-8 text.
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    std::string text;
    Run(Command("capture-pane -p -t " + kSession), text);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      rows.push_back(
          text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return rows;
  }
  std::string ScreenText() const {
    std::string all;
    for (const std::string& row : Screen())
      all += row + "\n";
    return all;
  }

  bool WaitFor(std::string_view text, int timeout_ms = kDefaultTimeoutMs) const {
    return WaitUntil([&] { return ScreenText().find(text) != std::string::npos; }, timeout_ms);
  }
  bool WaitForGone(std::string_view text, int timeout_ms = kDefaultTimeoutMs) const {
    return WaitUntil([&] { return ScreenText().find(text) == std::string::npos; }, timeout_ms);
  }
  bool WaitForExit(int timeout_ms = kDefaultTimeoutMs) const {
    return WaitUntil([&] { return Pane("pane_dead") == "1"; }, timeout_ms);
  }
  // The program's exit status once it has ended; -1 before, -2 when the
  // status was never written (never taken for a success).
  int ExitStatus() const {
    if (Pane("pane_dead") != "1") return -1;
    std::ifstream file(status_file_);
    int status = kUnknownStatus;
    return file >> status ? status : kUnknownStatus;
  }

  void Resize(int width, int height) {
    Tmux("resize-window -t " + kSession + " -x " + std::to_string(width) + " -y " +
         std::to_string(height));
  }
  // Ends the session as closing the terminal would: the program gets SIGHUP.
  void Kill() { Tmux("kill-session -t " + kSession); }

  template <class Condition>
  static bool WaitUntil(Condition done, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
  }

 private:
  inline static const std::string kSession = "orvex";

  static int& Counter() {
    static int counter = 0;
    return counter;
  }
  static std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  std::string Command(const std::string& args) const {
    return "LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f " + config_ + " " + args;
  }
  int Tmux(const std::string& args) const {
    return std::system((Command(args) + " > /dev/null 2>&1").c_str());
  }
  static int Run(const std::string& command, std::string& out) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    return pclose(pipe);
  }
  std::string Pane(const std::string& format) const {
    std::string out;
    Run(Command("display-message -p -t " + kSession + " '#{" + format + "}' 2>/dev/null"), out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
      out.pop_back();
    return out;
  }

  std::string socket_;
  std::string status_file_;
  std::string config_;
  bool started_ = false;
};

}  // namespace orvex::test
