#include "platform/display/terminal_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/console/continue_signal.h"

namespace orvex::display {
namespace {

// How long a terminal may take to answer: a local one answers within a few
// milliseconds, one across a slow link within a few hundred.
constexpr int kAnswerTimeoutMs = 500;
// How long the end of an episode waits for the terminal to take the rest.
constexpr int kEndFlushTimeoutMs = 2000;

constexpr std::string_view kTakeScreen = "\x1b[?1049h\x1b[?25l";  // alternate screen, no cursor
constexpr std::string_view kGiveScreen = "\x1b[?25h\x1b[?1049l";  // cursor, the screen as it was
constexpr std::string_view kStringTerminator = "\x1b\\";          // ends an image cut short

}  // namespace

TerminalGraphics AskTerminalGraphics(console::Console& console) {
  const std::string reply = console.Ask(kTerminalGraphicsQuery, TerminalAnswered, kAnswerTimeoutMs);
  console.PutBackKeys(WithoutTerminalReplies(reply));
  return ChooseTerminalGraphics(reply);
}

TerminalScreen::TerminalScreen(console::Console& console, TerminalGraphics way, CellColours colours)
    : console_(console), picture_(way, colours), continued_(console::ContinueCount()) {
  console_.Write(kTakeScreen);
}

TerminalScreen::~TerminalScreen() {
  std::string end = picture_.Clear();
  end += kGiveScreen;
  if (!console_.Flush(kEndFlushTimeoutMs)) {
    console_.DropUnsent();
    end.insert(0, kStringTerminator);
  }
  console_.Write(end);
  if (!console_.Flush(kEndFlushTimeoutMs)) console_.DropUnsent();
}

bool TerminalScreen::Due(std::int64_t now_ns) {
  if (looked_ && now_ns < next_look_ns_) return false;
  return console_.Flush(0);  // not while the terminal is still taking the last picture
}

void TerminalScreen::Show(const Frame& frame, std::int64_t now_ns) {
  if (!Due(now_ns)) return;
  // A look at most ten times a second, whether it draws or not.
  next_look_ns_ = now_ns + kDrawIntervalNs;
  looked_ = true;
  if (const std::uint32_t continued = console::ContinueCount(); continued != continued_) {
    // Stopped and continued: the shell had the terminal meanwhile.
    continued_ = continued;
    console_.Write(kTakeScreen);
    picture_.Invalidate();
  }
  console::TerminalSize size;
  if (!console_.Size(size)) return;
  const DrawScope scope = now_ns >= next_whole_ns_ ? DrawScope::kAll : DrawScope::kNewestRow;
  const std::string bytes = picture_.Update(frame, size, scope);
  if (bytes.empty()) return;
  console_.Write(bytes);
  ++draws_;
  const auto share_ns = static_cast<std::int64_t>(bytes.size()) * 1'000'000'000 / kBytesPerSecond;
  next_whole_ns_ = std::max(next_whole_ns_, now_ns) + share_ns;
}

}  // namespace orvex::display
