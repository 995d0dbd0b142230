/*
 * Draws character cells on a terminal and turns its keys, mouse reports, resizes and hang-ups into
 * TerminalInput values, all through ncurses. The first StartVideo opens the screen; after a
 * StopVideo, the next one brings the same screen back. WriteCells and SetCursor only record what
 * is wanted, and Present sends the difference. Read hands out queued events first, then lets
 * Collect empty ncurses into the queue by way of the key decoder and Mouse, and otherwise waits in
 * poll. TextScreenProblem tells beforehand, without opening a screen, whether such drawing can
 * work.
 */
#include "platform/tv/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/tv/cp437.h"
#include "platform/tv/ncurses_keys.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {
namespace {

// How long a lone Esc waits for the rest of an escape sequence: short, so
// that Esc feels immediate.
constexpr int kEscDelayMs = 25;
// Two presses at one cell within this time are a double click.
constexpr std::int64_t kDoubleClickMs = 400;

// Indexed by the PC colour number. The PC counts blue as 1 and red as 4, curses the other way
// round, so without this table the two would be swapped.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};
constexpr int kBrightColours = 16;
constexpr int kBaseColours = 8;

// Presses and releases but no click events, since Mouse() works out double clicks itself. Buttons
// 4 and 5 are the wheel.
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED |
                                 BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED |
                                 REPORT_MOUSE_POSITION;
// xterm's button-event tracking: moves with a button held are reported
// too (for drags), which the terminal descriptions' mouse mode leaves out.
constexpr const char* kDragReportsOn = "\033[?1002h";
constexpr const char* kDragReportsOff = "\033[?1002l";

// Extended key names of xterm-like terminal descriptions: Ctrl (5) and
// Alt (3) with the cursor block.
struct NamedKey {
  const char* name;
  KeyWithShift key;
};
constexpr std::array<NamedKey, 12> kNamedKeys = {{
    {"kLFT5", {kbCtrlLeft, kbCtrlShift}},
    {"kRIT5", {kbCtrlRight, kbCtrlShift}},
    {"kHOM5", {kbCtrlHome, kbCtrlShift}},
    {"kEND5", {kbCtrlEnd, kbCtrlShift}},
    {"kPRV5", {kbCtrlPgUp, kbCtrlShift}},
    {"kNXT5", {kbCtrlPgDn, kbCtrlShift}},
    {"kLFT3", {kbLeft, kbAltShift}},
    {"kRIT3", {kbRight, kbAltShift}},
    {"kUP3", {kbUp, kbAltShift}},
    {"kDN3", {kbDown, kbAltShift}},
    {"kUP5", {kbUp, kbCtrlShift}},
    {"kDN5", {kbDown, kbCtrlShift}},
}};

// Without a Unicode locale: line drawing through the terminal's alternate
// character set, everything else plain ASCII.
chtype AsciiGlyph(std::uint8_t c) {
  // Double and single lines share a glyph: 0xCD and 0xC4 both become ACS_HLINE. The ACS_ names
  // read a table that ncurses fills when it opens a screen, so this must not run before newterm;
  // the video_on_ check in WriteCells sees to that.
  switch (c) {
    case 0xC4:
    case 0xCD:
      return ACS_HLINE;
    case 0xB3:
    case 0xBA:
      return ACS_VLINE;
    case 0xDA:
    case 0xC9:
      return ACS_ULCORNER;
    case 0xBF:
    case 0xBB:
      return ACS_URCORNER;
    case 0xC0:
    case 0xC8:
      return ACS_LLCORNER;
    case 0xD9:
    case 0xBC:
      return ACS_LRCORNER;
    case 0xC3:
      return ACS_LTEE;
    case 0xB4:
      return ACS_RTEE;
    case 0xC2:
      return ACS_TTEE;
    case 0xC1:
      return ACS_BTEE;
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return ACS_CKBOARD;
    case 0x10:
      return ACS_RARROW;
    case 0x11:
      return ACS_LARROW;
    case 0x1E:
    case 0x18:
      return ACS_UARROW;
    case 0x1F:
    case 0x19:
      return ACS_DARROW;
    case 0x07:
    case 0xFE:
      return ACS_BULLET;
    case 0xDB:
    case 0xDC:
    case 0xDF:
    case 0xDD:
    case 0xDE:
      return ACS_BLOCK;
    case 0xF0:
      return '=';
    case 0xF1:
      return ACS_PLMINUS;
    default:
      // Printable ASCII stays as it is, 0 becomes a blank and the rest shows as '?': 0x41 gives
      // 'A', 0x80 gives '?'.
      return (c >= ' ' && c < 0x7F) ? c : (c == 0 ? ' ' : '?');
  }
}

// The terminal of the current terminfo entry moves the cursor to a cell.
bool PlacesCursor() {
  // tigetstr fails in two ways: null when the entry lacks the capability, (char*)-1 when the name
  // is no string capability. It asks the current terminal, so newterm or setupterm must have run
  // first.
  const char* move = tigetstr("cup");
  return move != nullptr && move != reinterpret_cast<char*>(-1);
}

// Owns the SCREEN and the two streams under it. Video and input are switched separately, and the
// mouse is turned on when both are on, so StartVideo and StartInput may come in either order.
class NcursesTerminal : public Terminal {
 public:
  // Opens nothing yet; that waits for StartVideo. term_type is kept as a pointer, so its string
  // must live until the screen is open.
  NcursesTerminal(int input_fd, int output_fd, const char* term_type)
      : input_fd_(input_fd), output_fd_(output_fd), term_type_(term_type) {}

  ~NcursesTerminal() override {
    // A null screen_ means that Open never succeeded, and then it has left no streams to close
    // either. Otherwise the screen goes before the streams, because it still refers to them.
    if (screen_ == nullptr) return;
    if (video_on_) endwin();
    delscreen(screen_);
    std::fclose(in_);
    std::fclose(out_);
  }

  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  bool StartVideo() override {
    if (video_on_) return true;
    if (screen_ == nullptr) {
      if (!Open()) return false;
    } else {
      set_term(screen_);
      reset_prog_mode();
      // Other output may have covered the terminal since endwin, so ncurses must not trust its
      // record of what is shown: this makes the refresh repaint every cell.
      clearok(curscr, TRUE);
      refresh();
    }
    video_on_ = true;
    // Keeps the record in step with curs_set(0), because Present calls curs_set only when the
    // wanted shape differs from this one.
    cursor_shape_ = CursorShape::kHidden;
    curs_set(0);
    if (input_on_) MouseOn();
    return true;
  }

  void StopVideo() override {
    if (!video_on_) return;
    // Comes before endwin, so that mouse reports are switched off while the screen is still ours
    // and do not land as stray text in whatever uses the terminal next.
    MouseOff();
    curs_set(1);
    endwin();
    video_on_ = false;
  }

  Point Size() override {
    if (screen_ == nullptr) return {};
    int rows = 0;
    int cols = 0;
    // ncurses resizes stdscr before it hands out KEY_RESIZE, so the new size is here once Read has
    // returned kResize.
    getmaxyx(stdscr, rows, cols);
    return {cols, rows};
  }

  // False until Open has run SetUpColours, so the answer counts only after a successful
  // StartVideo.
  bool HasColour() override { return colour_mode_ != ColourMode::kNone; }

  void WriteCells(int x, int y, std::span<const Cell> cells) override {
    if (!video_on_) return;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& cell = cells[i];
      const int cx = x + static_cast<int>(i);
      attr_t attrs = 0;
      short pair = 0;
      Attributes(cell.attr, attrs, pair);
      if (utf8_) {
        // setcchar takes a null-terminated wide string, hence the second element.
        const std::array<wchar_t, 2> text = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
        cchar_t cc;
        setcchar(&cc, text.data(), attrs, pair, nullptr);
        mvwadd_wch(stdscr, y, cx, &cc);
      } else {
        mvwaddch(stdscr, y, cx,
                 AsciiGlyph(cell.ch) | attrs | static_cast<attr_t>(COLOR_PAIR(pair)));
      }
    }
  }

  void SetCursor(Point at, CursorShape shape) override {
    // Only noted here; Present applies it, so the order of SetCursor and WriteCells does not
    // matter.
    cursor_at_ = at;
    wanted_shape_ = shape;
  }

  void Present() override {
    if (!video_on_) return;
    if (wanted_shape_ != cursor_shape_) {
      curs_set(wanted_shape_ == CursorShape::kHidden  ? 0
               : wanted_shape_ == CursorShape::kBlock ? 2
                                                      : 1);
      cursor_shape_ = wanted_shape_;
    }
    // Writing cells moves the window's cursor along, so it is put in its place last, just before
    // the refresh.
    if (cursor_shape_ != CursorShape::kHidden) wmove(stdscr, cursor_at_.y, cursor_at_.x);
    wnoutrefresh(stdscr);
    doupdate();
  }

  void StartInput() override {
    input_on_ = true;
    if (video_on_) MouseOn();
  }

  void StopInput() override {
    input_on_ = false;
    if (video_on_) MouseOff();
    queued_.clear();
  }

  TerminalInput Read(int timeout_ms) override {
    TerminalInput input;
    if (!queued_.empty()) return Pop();
    // The wait ends at once when the program's stop comes.
    pollfd stop{StopInUse().fd(), POLLIN, 0};
    if (!input_on_ || !video_on_) {
      poll(&stop, 1, timeout_ms);  // nothing to read meanwhile: just the wait
      return input;
    }
    // Asked before the poll because ncurses may already hold bytes or a resize, which the
    // descriptor would not show; polling first could wait with input at hand.
    if (!Collect(input)) {
      pollfd fds[2] = {{input_fd_, POLLIN, 0}, stop};
      const int ready = poll(fds, 2, timeout_ms);
      // A window-size signal also ends the poll early. The caller then gets kNone, and the Collect
      // at the start of the next Read finds the KEY_RESIZE.
      if (ready <= 0 || StopInUse().stopped()) return input;  // time-out, a signal, the stop
      const pollfd& fd = fds[0];
      if (fd.revents == 0) return input;
      if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || AtEndOfInput(fd)) {
        input.kind = TerminalInput::Kind::kHangUp;
        return input;
      }
      if (!Collect(input)) return input;
    }
    // A resize goes out ahead of the events collected along with it; those stay queued for the
    // next calls.
    if (input.kind != TerminalInput::Kind::kNone) return input;
    return queued_.empty() ? input : Pop();
  }

  std::int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  enum class ColourMode { kNone, kEight, kSixteen };

  void MouseOn() {
    if (mouse_on_) return;
    mousemask(kMouseEvents, nullptr);
    // With no click interval ncurses reports a press at once instead of holding it back to see
    // whether it becomes a click.
    mouseinterval(0);
    if (xterm_mouse_) {
      std::fputs(kDragReportsOn, out_);
      std::fflush(out_);
    }
    mouse_on_ = true;
  }

  void MouseOff() {
    if (!mouse_on_) return;
    if (xterm_mouse_) {
      std::fputs(kDragReportsOff, out_);
      std::fflush(out_);
    }
    mousemask(0, nullptr);
    mouse_on_ = false;
  }

  bool Open() {
    if (isatty(output_fd_) == 0) return false;
    // The terminal's characters are the user's locale's; the program may not
    // have chosen it yet.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    // Only a program still in the default C locale is moved to the user's; one chosen already
    // stays. This must precede nl_langinfo and newterm, which both go by the current locale.
    if (ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)
      std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Copies, because fclose also closes the descriptor under a stream: the caller's own
    // descriptors stay open when the screen goes.
    const int in = dup(input_fd_);
    const int out = dup(output_fd_);
    in_ = in >= 0 ? fdopen(in, "r") : nullptr;
    out_ = out >= 0 ? fdopen(out, "w") : nullptr;
    if (in_ == nullptr || out_ == nullptr) {
      CloseFiles(in, out);
      return false;
    }
    screen_ = newterm(term_type_, out_, in_);
    if (screen_ == nullptr) {
      CloseFiles(-1, -1);
      return false;
    }
    set_term(screen_);
    if (!PlacesCursor()) {
      // Drawn blind, the screens would be lines of text that scroll away.
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
      CloseFiles(-1, -1);
      return false;
    }
    // raw passes Ctrl+C on as a byte instead of a signal, and nonl keeps Enter (carriage return)
    // apart from Ctrl+J (line feed).
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    // wgetch returns ERR when nothing is left, which is what ends the loop in Collect; the waiting
    // is done by the poll in Read.
    nodelay(stdscr, TRUE);
    set_escdelay(kEscDelayMs);
    SetUpColours();
    // An xterm-like mouse (its reports start "Esc ["): drags can be asked for.
    const char* mouse_key = tigetstr("kmous");
    xterm_mouse_ = mouse_key != nullptr && mouse_key != reinterpret_cast<char*>(-1) &&
                   std::strncmp(mouse_key, "\033[", 2) == 0;
    decoder_ = NcursesKeyDecoder(utf8_);
    for (const NamedKey& named : kNamedKeys) {
      const int code = key_defined(named.name);
      if (code > 0) decoder_.AddKeyCode(code, named.key);
    }
    return true;
  }

  void CloseFiles(int in, int out) {
    // A stream owns its descriptor, so the bare one is closed only where fdopen made no stream;
    // closing both would close the same number twice. Callers whose streams both exist pass -1.
    if (in_ != nullptr) {
      std::fclose(in_);
    } else if (in >= 0) {
      close(in);
    }
    if (out_ != nullptr) {
      std::fclose(out_);
    } else if (out >= 0) {
      close(out);
    }
    in_ = out_ = nullptr;
  }

  void SetUpColours() {
    colour_mode_ = ColourMode::kNone;
    if (!has_colors() || start_color() == ERR) return;
    // Sixteen foregrounds on eight backgrounds take 128 pairs, eight on eight take 64. A terminal
    // with fewer than 64 is treated as having no colour at all.
    const bool sixteen = COLORS >= kBrightColours && COLOR_PAIRS >= kBrightColours * kBaseColours;
    if (!sixteen && COLOR_PAIRS < kBaseColours * kBaseColours) return;
    colour_mode_ = sixteen ? ColourMode::kSixteen : ColourMode::kEight;
    const int foregrounds = sixteen ? kBrightColours : kBaseColours;
    // Pair 0 is black on black here; the rest are made once.
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    for (int bg = 0; bg < kBaseColours; ++bg) {
      for (int fg = 0; fg < foregrounds; ++fg) {
        // Attributes() computes the same number, so the two must change together. With 16
        // foregrounds, pair 30 is background 1 (COLOR_BLUE) and foreground 14, which is
        // COLOR_YELLOW + 8 = 11.
        const int pair = bg * foregrounds + fg;
        if (pair == 0) continue;
        const short curses_fg =
            static_cast<short>(kCursesColour[static_cast<std::size_t>(fg % kBaseColours)] +
                               (fg >= kBaseColours ? kBaseColours : 0));
        init_pair(static_cast<short>(pair), curses_fg, kCursesColour[static_cast<std::size_t>(bg)]);
      }
    }
  }

  void Attributes(Attr attr, attr_t& attrs, short& pair) const {
    const int fg = attr & 0x0F;
    // The mask drops the top bit, so there are eight backgrounds. Attribute 0x1E splits into
    // background 1 and foreground 14: pair 1 * 16 + 14 = 30 with sixteen colours, pair 1 * 8 + 6 =
    // 14 plus A_BOLD with eight.
    const int bg = (attr >> 4) & 0x07;
    switch (colour_mode_) {
      case ColourMode::kSixteen:
        pair = static_cast<short>(bg * kBrightColours + fg);
        attrs = A_NORMAL;
        return;
      case ColourMode::kEight:
        pair = static_cast<short>(bg * kBaseColours + (fg & 0x07));
        attrs = (fg & 0x08) != 0 ? A_BOLD : A_NORMAL;
        return;
      case ColourMode::kNone:
        pair = 0;
        attrs = A_NORMAL;
        // Any background but black counts as reverse: 0x70 and 0x17 look alike here, and 0x7F is
        // reverse and bold.
        if (bg != 0) attrs |= A_REVERSE;
        if ((fg & 0x08) != 0) attrs |= A_BOLD;
        return;
    }
  }

  // A terminal that reports input but has none has reached its end.
  bool AtEndOfInput(const pollfd& fd) const {
    if ((fd.revents & POLLIN) == 0) return false;
    int available = 0;
    // If the ioctl itself fails, the input does not count as ended.
    return ioctl(input_fd_, FIONREAD, &available) == 0 && available == 0;
  }

  // Takes everything ncurses has now; true when it had anything. Bytes are
  // read one by one (wgetch), and the decoder assembles the characters.
  bool Collect(TerminalInput& special) {
    std::vector<CursesInput> burst;
    bool any = false;
    while (true) {
      const int ch = wgetch(stdscr);
      if (ch == ERR) break;
      any = true;
      if (ch == KEY_RESIZE) {
        special.kind = TerminalInput::Kind::kResize;
        // Whatever lies behind the resize stays in ncurses for the next Read, while the keys taken
        // so far are still decoded below.
        break;
      }
      if (ch == KEY_MOUSE) {
        Mouse();
        continue;
      }
      // From KEY_MIN up the value is an ncurses key code, below it a plain byte; a two-byte UTF-8
      // character thus makes two entries.
      burst.push_back({ch >= KEY_MIN, static_cast<std::uint32_t>(ch)});
    }
    for (const Event& event : decoder_.Decode(burst))
      queued_.push_back(event);
    return any;
  }

  void Mouse() {
    MEVENT m{};
    if (getmouse(&m) != OK) return;
    const Point where{m.x, m.y};
    Event event;
    if ((m.bstate & (BUTTON1_PRESSED | BUTTON3_PRESSED)) != 0) {
      const std::uint8_t button = (m.bstate & BUTTON1_PRESSED) != 0 ? mbLeftButton : mbRightButton;
      buttons_ |= button;
      event = Event::Mouse(evMouseDown, where, buttons_);
      const std::int64_t now = NowMs();
      event.mouse.doubleClick = where == last_press_at_ && now - last_press_ms_ <= kDoubleClickMs;
      last_press_at_ = where;
      // Forgetting the time after a double click keeps a third press from making another. Presses
      // at 5000, 5200 and 5300 ms on one cell give single, double (200 <= 400), single (5300 - 0 >
      // 400).
      last_press_ms_ = event.mouse.doubleClick ? 0 : now;
    } else if ((m.bstate & (BUTTON1_RELEASED | BUTTON3_RELEASED)) != 0) {
      // The release of either button clears both, so moves are dropped from here until the next
      // press.
      buttons_ = 0;
      event = Event::Mouse(evMouseUp, where, 0);
    } else if ((m.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) != 0) {
      event = Event::Mouse(evMouseWheel, where, 0);
      event.mouse.wheel = (m.bstate & BUTTON4_PRESSED) != 0 ? -1 : 1;
    } else if ((m.bstate & REPORT_MOUSE_POSITION) != 0 && buttons_ != 0) {
      event = Event::Mouse(evMouseMove, where, buttons_);
    } else {
      return;  // the mouse moving without a button: nothing for the views
    }
    queued_.push_back(event);
  }

  TerminalInput Pop() {
    TerminalInput input;
    input.kind = TerminalInput::Kind::kEvent;
    input.event = queued_.front();
    queued_.pop_front();
    return input;
  }

  int input_fd_;
  int output_fd_;
  const char* term_type_;
  SCREEN* screen_ = nullptr;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool utf8_ = false;
  ColourMode colour_mode_ = ColourMode::kNone;
  bool video_on_ = false;
  bool input_on_ = false;
  bool mouse_on_ = false;
  bool xterm_mouse_ = false;
  NcursesKeyDecoder decoder_{false};
  std::deque<Event> queued_;
  Point cursor_at_;
  CursorShape wanted_shape_ = CursorShape::kHidden;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  std::uint8_t buttons_ = 0;
  // No cell lies here, so the first press cannot pass for the second half of a double click.
  Point last_press_at_{-1, -1};
  std::int64_t last_press_ms_ = 0;
};

}  // namespace

std::string TextScreenProblem(int output_fd, const char* term_type) {
  if (isatty(output_fd) == 0) return "its output is no terminal";
  const char* term = term_type != nullptr ? term_type : std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  // setupterm replaces the current terminal. The old one is put back at the end, so a screen that
  // is already open keeps working.
  TERMINAL* const before = cur_term;
  int error = 0;
  std::string problem;
  // With a place for the error code setupterm returns on failure; given null it would print a
  // message and exit the program.
  if (setupterm(term, output_fd, &error) != OK) {
    problem = std::string("the terminal type TERM=") + term + " is not known";
  } else {
    if (!PlacesCursor())
      problem = std::string("the terminal (TERM=") + term + ") cannot place its cursor";
    del_curterm(cur_term);
  }
  set_curterm(before);
  return problem;
}

std::unique_ptr<Terminal> MakeNcursesTerminal() {
  return MakeNcursesTerminal(STDIN_FILENO, STDOUT_FILENO, nullptr);
}

std::unique_ptr<Terminal> MakeNcursesTerminal(int input_fd, int output_fd, const char* term_type) {
  return std::make_unique<NcursesTerminal>(input_fd, output_fd, term_type);
}

}  // namespace orvex::tv
