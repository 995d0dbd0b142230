/*
 * Shows the card's graphics screens in a window, in the terminal or, failing both, as a status
 * line. The constructor hooks OnIdle into the machine, which limits the pace and calls Refresh;
 * that lets FollowCard start or end an episode from the card's mode, then passes on keys and
 * draws. BeginEpisode picks the output for the whole episode: at most one of window_ and terminal_
 * is set, and with neither ShowStatus takes over. A failed window and the terminal's way of
 * drawing are remembered for later episodes.
 */
#include "platform/display/station_display.h"

#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display/renderer.h"
#include "platform/display/sdl_window.h"
#include "platform/display/terminal_keys.h"
#include "platform/display/x_display_probe.h"
#include "platform/vga/registers.h"

namespace orvex::display {
namespace {

constexpr const char* kWindowTitle = "ORVEX";
constexpr std::size_t kTerminalReadBytes = 64;  // one poll's worth of typing
// An X server answers a connection within milliseconds, one across an SSH
// link within a second.
constexpr int kDisplayAnswerTimeoutMs = 2000;
constexpr std::int64_t kStatusIntervalNs = 1'000'000'000 / 10;

// Monotonic, so setting the wall clock can neither stall nor rush the refreshes.
std::int64_t HostNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as absent.
  return value && *value;
}

// A window system to open windows on (or an SDL driver chosen by hand).
bool DisplayAvailable() {
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER");
}

// SDL opens its window on the X display unless told otherwise (or only a
// Wayland display is there).
bool UsesXDisplay() {
  if (!HasEnv("DISPLAY")) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver == nullptr || *driver == '\0' || std::string_view(driver) == "x11";
}

// A terminal that can place the cursor: a picture is drawn there piece by
// piece.
bool TerminalAddressable() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

// The first `columns` characters of UTF-8 text.
std::string FitColumns(const std::string& text, int columns) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never splits
  // one. With 2 columns, "aéb" (a, C3, A9, b) is cut at byte 3, where the third character starts,
  // leaving "aé".
  int count = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool starts_character = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (starts_character && count++ == columns) return text.substr(0, at);
  }
  return text;
}

}  // namespace

bool ParseGraphicsOutput(std::string_view text, GraphicsOutput& output) {
  if (text == "auto") {
    output = GraphicsOutput::kAuto;
  } else if (text == "window") {
    output = GraphicsOutput::kWindow;
  } else if (text == "terminal") {
    output = GraphicsOutput::kTerminal;
  } else if (text == "headless") {
    output = GraphicsOutput::kHeadless;
  } else {
    return false;
  }
  return true;
}

Status ParseDisplayChoice(const std::string* graphics, const std::string* terminal_graphics,
                          DisplayChoice& choice) {
  // The output is stored before the second value is looked at, so a failure there leaves
  // choice.output already changed.
  if (graphics && !ParseGraphicsOutput(*graphics, choice.output)) {
    return Status::Failed("--graphics: '" + *graphics +
                          "' is not auto, window, terminal or headless");
  }
  if (terminal_graphics) {
    TerminalGraphics way{};
    if (!ParseTerminalGraphics(*terminal_graphics, way)) {
      return Status::Failed("--terminal-graphics: '" + *terminal_graphics +
                            "' is not sixel, kitty or symbols");
    }
    choice.terminal_graphics = way;
  }
  return {};
}

StationDisplay::StationDisplay(pc::Machine& machine, vga::VgaCard& card, DisplayChoice choice,
                               console::Console& console)
    : machine_(machine), card_(card), choice_(choice), console_(console) {
  hook_id_ = machine_.AddIdleHook([this] { OnIdle(); });
}

StationDisplay::~StationDisplay() {
  // The hook captures this, so it goes first. EndEpisode still uses the machine's keyboard and the
  // console; both must outlive the display.
  machine_.RemoveIdleHook(hook_id_);
  EndEpisode();
}

void StationDisplay::OnIdle() {
  const std::int64_t now = HostNowNs();
  if (now - last_refresh_ns_ < kRefreshIntervalNs) return;
  // Stamped before the work, so time spent drawing counts towards the interval of about 16.7 ms.
  last_refresh_ns_ = now;
  Refresh();
}

void StationDisplay::FollowCard() {
  const bool graphics =
      card_.kind() != vga::CardKind::kNone && card_.video_mode() != vga::kModeText80x25;
  // A switch from one graphics mode to another changes neither test, so the episode and its window
  // carry on.
  if (graphics && !in_episode_) BeginEpisode();
  if (!graphics && in_episode_) EndEpisode();
}

void StationDisplay::Refresh() {
  FollowCard();
  if (!in_episode_) return;
  TypeTerminalKeys();
  if (window_) {
    renderer_.Render(card_, frame_);
    window_->Present(frame_);
    window_->PumpEvents(machine_.keyboard());
  } else if (terminal_) {
    const std::int64_t now = machine_.Now();
    // The terminal screen keeps its own pace in machine time; asking before Render saves drawing a
    // frame that would not be shown. Keys have already been passed on by then.
    if (!terminal_->Due(now)) return;
    renderer_.Render(card_, frame_);
    terminal_->Show(frame_, now);
  } else {
    ShowStatus();
  }
}

void StationDisplay::TypeTerminalKeys() {
  if (!terminal_keys_) return;
  std::array<char, kTerminalReadBytes> buffer{};
  const std::size_t n = console_.ReadKeys(buffer);
  if (n == 0) return;
  for (const TypedKey& typed : DecodeTerminalKeys(std::string_view(buffer.data(), n)))
    TypeKey(machine_.keyboard(), typed);
}

void StationDisplay::ShowStatus() {
  if (!console_.ShowsProgressLine()) return;
  const std::int64_t now = machine_.Now();
  // An empty status_line_ means nothing is shown yet in this episode, so the first line does not
  // wait. After that the source is asked at most once per 100 ms of machine time.
  if (!status_line_.empty() && now - status_at_ns_ < kStatusIntervalNs) return;
  status_at_ns_ = now;
  std::string line = status_source_ ? status_source_() : std::string();
  // One line: a longer one would wrap, and the next could not replace it.
  if (console::TerminalSize size; console_.Size(size)) line = FitColumns(line, size.columns - 1);
  // An empty line from the source leaves the previous one standing.
  if (line.empty() || line == status_line_) return;
  status_line_ = line;
  console_.ShowProgress(status_line_);
}

bool StationDisplay::WantWindow() const {
  switch (choice_.output) {
    case GraphicsOutput::kHeadless:
    case GraphicsOutput::kTerminal:
      return false;
    case GraphicsOutput::kWindow:
      return !window_failed_;
    case GraphicsOutput::kAuto:
      // Without a display, auto goes on quietly; an explicit window request is tried regardless
      // and reports its failure.
      return !window_failed_ && DisplayAvailable();
  }
  return false;
}

bool StationDisplay::WantTerminal() const {
  if (choice_.output == GraphicsOutput::kHeadless) return false;
  console::TerminalSize size;
  return TerminalAddressable() && console_.Size(size);
}

bool StationDisplay::OpenWindow() {
  Status status;
  // Probed before SDL is started, so that a display that does not answer is given up after the
  // timeout.
  if (UsesXDisplay()) status = XDisplayAnswers(std::getenv("DISPLAY"), kDisplayAnswerTimeoutMs);
  if (status) {
    if (!video_) video_ = std::make_unique<SdlVideo>();
    status = video_->status();
    if (status) window_ = SdlWindow::Open(kWindowTitle, status);
  }
  if (!status) window_error_ = status.text;
  if (window_) return true;
  // Never cleared, so later episodes skip the attempt, its wait and the message.
  window_failed_ = true;
  std::fprintf(stderr, "orvex: no graphics window (%s); %s\n", window_error_.c_str(),
               WantTerminal() ? "the pictures are drawn in the terminal" : "running headless");
  return false;
}

void StationDisplay::OpenTerminal() {
  // The answer comes in through the key reader, so BeginEpisode starts the keys first; without
  // them symbols are used unasked.
  if (!terminal_graphics_) {
    if (choice_.terminal_graphics) {
      terminal_graphics_ = choice_.terminal_graphics;
    } else {
      // Asked once: the terminal's answer holds for the run.
      terminal_graphics_ =
          terminal_keys_ ? AskTerminalGraphics(console_) : TerminalGraphics::kSymbols;
    }
  }
  terminal_ = std::make_unique<TerminalScreen>(
      console_, *terminal_graphics_, CellColoursFor(std::getenv("COLORTERM"), std::getenv("TERM")));
}

void StationDisplay::BeginEpisode() {
  in_episode_ = true;
  // The terminal's keys reach the screens whichever way they are shown.
  terminal_keys_ = console_.StartKeys();
  if (WantWindow()) OpenWindow();
  if (!window_ && WantTerminal()) OpenTerminal();
  if (window_ || terminal_) return;
  if (choice_.output == GraphicsOutput::kTerminal && !terminal_hint_shown_) {
    std::fprintf(stderr, "orvex: the pictures cannot be drawn here (%s); running headless\n",
                 TerminalAddressable() ? "the output is no terminal"
                                       : "the terminal cannot place its cursor");
  }
  if (terminal_keys_ && !terminal_hint_shown_) {
    terminal_hint_shown_ = true;
    std::fprintf(stderr, "orvex: graphics screens without a window; keys typed here reach them\n");
  }
  // Clearing it lets ShowStatus pass its interval test at once.
  status_line_.clear();
  ShowStatus();
}

// Each step tests its own state, so the destructor can call this with no episode running.
void StationDisplay::EndEpisode() {
  if (window_) {
    // Must precede the reset: a closed window reports no key releases, and a key held now would
    // stay down in the emulated keyboard.
    window_->ReleaseHeldKeys(machine_.keyboard());
    window_.reset();
  }
  terminal_.reset();
  if (!status_line_.empty()) console_.EndProgress();
  status_line_.clear();
  if (terminal_keys_) console_.StopKeys();
  terminal_keys_ = false;
  in_episode_ = false;
}

SnapshotResult WriteScreenshot(const vga::VgaCard& card, const std::string& path) {
  // Renders afresh from the card instead of using frame_, so it needs no episode and works
  // headless.
  return WritePngSnapshot(RenderFrame(card), path);
}

}  // namespace orvex::display
