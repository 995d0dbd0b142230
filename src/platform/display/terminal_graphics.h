// The ways a picture can be drawn in a terminal, and how the terminal is
// asked which one it has. Two questions go out together: the kitty graphics
// protocol's query (a one-pixel image that is checked, not shown) and the
// primary device attributes (DA1), which every terminal answers and whose
// parameter 4 says sixel graphics. A terminal that knows neither gets colour
// character cells; so does one that stays silent.
#pragma once

#include <string>
#include <string_view>

namespace orvex::display {

enum class TerminalGraphics {
  kSixel,    // DEC sixel images (xterm -ti vt340, foot, mlterm, WezTerm, ...)
  kKitty,    // the kitty graphics protocol
  kSymbols,  // Unicode block symbols in coloured character cells
};

// "sixel", "kitty" or "symbols"; false for anything else.
bool ParseTerminalGraphics(std::string_view text, TerminalGraphics& graphics);
std::string_view TerminalGraphicsName(TerminalGraphics graphics);

// The colours character cells can take.
enum class CellColours { kDirect, k256, k16 };
// From the terminal's own variables: COLORTERM "truecolor" or "24bit" is
// direct colour, a TERM naming 256 colours (or direct) 256, else 16.
CellColours CellColoursFor(const char* colorterm, const char* term);

// The two questions, kitty's first so that its reply arrives before DA1's.
extern const std::string_view kTerminalGraphicsQuery;
// The terminal has answered when its DA1 reply is complete (kitty answers,
// if at all, before it).
bool TerminalAnswered(std::string_view reply);
// The way to draw that the reply offers: kitty when its query was answered
// "OK", sixel when DA1 lists 4, symbols otherwise (no reply included).
TerminalGraphics ChooseTerminalGraphics(std::string_view reply);
// What is left of the bytes read while waiting for the reply once the
// replies are taken out: the keys typed meanwhile.
std::string WithoutTerminalReplies(std::string_view bytes);

}  // namespace orvex::display
