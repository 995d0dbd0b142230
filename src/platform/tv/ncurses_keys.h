// What ncurses reads from the keyboard, as PC key events. ncurses decodes
// the sequences its terminal description knows (cursor keys, F1 to F12,
// Shift-F1 ...); the rest arrives as bytes, and this decoder makes sense of
// them: Esc followed by a key is that key with Alt (xterm, tmux and the
// Linux console send Alt-X as Esc x), a lone Esc is Esc, an escape sequence
// ncurses did not know is dropped whole, UTF-8 characters become code page
// 437 ones, and a byte with the meta bit that is no UTF-8 (or any such byte
// without a UTF-8 locale) is Alt with the character of its low seven bits.
// The bytes are decoded here rather than by ncurses' wide-character read,
// which waits for ever on a byte that starts no valid character.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/tv/event.h"

namespace orvex::tv {

// One thing wgetch returned: a byte, or a KEY_ code.
struct CursesInput {
  bool is_key = false;
  std::uint32_t code = 0;
};

struct KeyWithShift {
  KeyCode key = kbNoKey;
  std::uint8_t shift = 0;
};

class NcursesKeyDecoder {
 public:
  explicit NcursesKeyDecoder(bool utf8) : utf8_(utf8) {}
  // Key codes the terminal description defines under extended names (the
  // Ctrl and Alt cursor keys), found at start.
  void AddKeyCode(int curses_code, KeyWithShift key) { extra_[curses_code] = key; }
  // The events of a burst of input that arrived together.
  std::vector<Event> Decode(std::span<const CursesInput> burst) const;

 private:
  KeyWithShift FromKeyCode(int code) const;
  // The character starting at burst[i] (i moves past it); false for none.
  bool FromBytes(std::span<const CursesInput> burst, std::size_t& i, KeyWithShift& out) const;

  bool utf8_;
  std::map<int, KeyWithShift> extra_;
};

}  // namespace orvex::tv
