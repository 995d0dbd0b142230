#include "platform/display/terminal_graphics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace orvex::display {
namespace {

constexpr char kEsc = 0x1B;
// An id of our own, so that the reply can be told from any other; the image
// is one RGB pixel, sent directly (t=d) and only checked (a=q).
constexpr std::string_view kKittyQueryId = "i=31";
constexpr int kSixelAttribute = 4;
constexpr int kFirstClassWithAttributes = 62;

// The parameters of "ESC [ ? p1 ; p2 ... c" at `at`; false when the bytes there
// are no complete DA1 reply.
bool Da1At(std::string_view reply, std::size_t at, std::string& params) {
  if (reply.compare(at, 3, "\x1b[?") != 0) return false;
  for (std::size_t i = at + 3; i < reply.size(); ++i) {
    const char c = reply[i];
    if (c == 'c') {
      params.assign(reply.substr(at + 3, i - at - 3));
      return true;
    }
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return false;
}

bool FindDa1(std::string_view reply, std::string& params) {
  for (std::size_t at = reply.find(kEsc); at != std::string_view::npos;
       at = reply.find(kEsc, at + 1)) {
    if (Da1At(reply, at, params)) return true;
  }
  return false;
}

// The first parameter is the terminal's class; from the VT220's (62) on,
// the others are the attributes it has. A VT100's second parameter is a
// set of option bits instead.
bool ListsAttribute(std::string_view params, int wanted) {
  std::vector<int> values(1, 0);
  for (const char c : params) {
    if (c == ';') {
      values.push_back(0);
    } else {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  if (values.front() < kFirstClassWithAttributes) return false;
  return std::find(values.begin() + 1, values.end(), wanted) != values.end();
}

// "ESC _ G i=31 ; OK ESC \": kitty's answer to the query.
bool KittyAnswered(std::string_view reply) {
  const std::string ok = std::string("\x1b_G") + std::string(kKittyQueryId) + ";OK";
  return reply.find(ok) != std::string_view::npos;
}

}  // namespace

const std::string_view kTerminalGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

bool ParseTerminalGraphics(std::string_view text, TerminalGraphics& graphics) {
  if (text == "sixel") {
    graphics = TerminalGraphics::kSixel;
  } else if (text == "kitty") {
    graphics = TerminalGraphics::kKitty;
  } else if (text == "symbols") {
    graphics = TerminalGraphics::kSymbols;
  } else {
    return false;
  }
  return true;
}

std::string_view TerminalGraphicsName(TerminalGraphics graphics) {
  switch (graphics) {
    case TerminalGraphics::kSixel:
      return "sixel";
    case TerminalGraphics::kKitty:
      return "kitty";
    case TerminalGraphics::kSymbols:
      return "symbols";
  }
  return "symbols";
}

CellColours CellColoursFor(const char* colorterm, const char* term) {
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return CellColours::kDirect;
  if (term && (std::strstr(term, "256") || std::strstr(term, "direct"))) return CellColours::k256;
  return CellColours::k16;
}

bool TerminalAnswered(std::string_view reply) {
  std::string params;
  return FindDa1(reply, params);
}

TerminalGraphics ChooseTerminalGraphics(std::string_view reply) {
  if (KittyAnswered(reply)) return TerminalGraphics::kKitty;
  std::string params;
  if (FindDa1(reply, params) && ListsAttribute(params, kSixelAttribute))
    return TerminalGraphics::kSixel;
  return TerminalGraphics::kSymbols;
}

std::string WithoutTerminalReplies(std::string_view bytes) {
  std::string keys;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string params;
    if (Da1At(bytes, at, params)) {
      at = bytes.find('c', at) + 1;
    } else if (bytes.compare(at, 2, "\x1b_") == 0) {
      const std::size_t end = bytes.find("\x1b\\", at + 2);
      at = end == std::string_view::npos ? bytes.size() : end + 2;
    } else {
      keys.push_back(bytes[at++]);
    }
  }
  return keys;
}

}  // namespace orvex::display
