// A terminal without a person: the framework draws into its cells and reads
// its events from a script, on virtual time, so that a test sees what a
// person would see (a row's text, a cell's colour, where the cursor is)
// without a real terminal. Install it before the application is built:
//
//   tv::HeadlessTerminal term;           // 80 x 25, colour
//   tv::ScopedTerminal use(term);
//   term.Key(tv::kbF10);                 // the script: keys, mouse, time
//   term.Then([&] { EXPECT_NE(term.Row(24).find("Select menu"), std::string::npos); });
//   term.Key(tv::kbAltX);
//   MyApp app;  app.Run();
//
// Script steps are taken whenever the program reads the terminal, after the
// screen has been brought up to date, so a probe (Then) sees the screen as
// it is at that moment. Idle(ms) lets virtual time pass without input (the
// idle hook runs meanwhile). When the script is used up, the terminal hangs
// up: every modal loop ends, and ran_out() tells the test.
//
// Before the video manager starts, the terminal shows the "outside" text
// (what the user's shell showed); stopping the video brings it back, as a
// real terminal's alternate screen does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/tv/screen_buffer.h"
#include "platform/tv/terminal.h"

namespace orvex::tv {

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(Point size = {80, 25}, bool colour = true);

  // The script.
  void Key(KeyCode code, std::uint8_t shift_state = 0);
  void Type(std::string_view text);
  void MouseDown(Point where, std::uint8_t buttons = 0x01, bool double_click = false);
  void MouseMove(Point where, std::uint8_t buttons = 0x01);
  void MouseUp(Point where);
  void Click(Point where);
  void DoubleClick(Point where);
  void Wheel(Point where, int delta);
  void Idle(int ms);
  void Then(std::function<void()> probe);
  void Resize(Point size);
  void HangUp();
  bool script_done() const { return script_.empty(); }
  bool ran_out() const { return ran_out_; }

  // What the terminal shows.
  const ScreenBuffer& cells() const { return shown_; }
  std::string Row(int y) const { return shown_.RowText(y); }
  std::string Utf8Row(int y) const;
  // The code page 437 text of `width` cells from (x, y).
  std::string Text(int x, int y, int width) const;
  Cell At(int x, int y) const { return shown_.At(x, y); }
  // Where `text` first appears; {-1, -1} when it does not.
  Point Find(std::string_view text) const;
  Point cursor() const { return cursor_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  void SetOutsideRow(int y, std::string_view text);

  bool video_on() const { return video_on_; }
  bool input_on() const { return input_on_; }
  int presents() const { return presents_; }
  long cells_written() const { return cells_written_; }
  // Frames sent or the keyboard read while the managers had stopped: the
  // terminal belonged to someone else then, so these should stay 0.
  int writes_while_stopped() const { return writes_while_stopped_; }
  int reads_while_stopped() const { return reads_while_stopped_; }

  bool StartVideo() override;
  void StopVideo() override;
  Point Size() override { return size_; }
  bool HasColour() override { return colour_; }
  void WriteCells(int x, int y, std::span<const Cell> cells) override;
  void SetCursor(Point at, CursorShape shape) override;
  void Present() override;
  void StartInput() override;
  void StopInput() override;
  TerminalInput Read(int timeout_ms) override;
  std::int64_t NowMs() override { return now_ms_; }

 private:
  struct Step {
    enum class Kind : std::uint8_t { kEvent, kIdle, kProbe, kResize, kHangUp };
    Kind kind = Kind::kEvent;
    Event event;
    int ms = 0;
    std::function<void()> probe;
    Point size;
  };

  Point size_;
  bool colour_;
  ScreenBuffer pending_;  // written, not yet presented
  ScreenBuffer shown_;
  ScreenBuffer outside_;
  Point cursor_;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  std::deque<Step> script_;
  std::int64_t now_ms_ = 0;
  bool video_on_ = false;
  bool input_on_ = false;
  bool ran_out_ = false;
  int presents_ = 0;
  long cells_written_ = 0;
  int writes_while_stopped_ = 0;
  int reads_while_stopped_ = 0;
};

// Installs a terminal for the managers while it lives (the ncurses one
// afterwards).
class ScopedTerminal {
 public:
  explicit ScopedTerminal(Terminal& terminal);
  ~ScopedTerminal();
  ScopedTerminal(const ScopedTerminal&) = delete;
  ScopedTerminal& operator=(const ScopedTerminal&) = delete;
};

}  // namespace orvex::tv
