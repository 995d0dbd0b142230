#include "platform/display/terminal_keys.h"

#include <array>
#include <optional>

namespace orvex::display {
namespace {

constexpr char kEsc = 0x1B;

// Make codes of the keys the sequences name.
namespace scan {
constexpr std::uint8_t kEsc = pc::keys::kEsc.scan;
constexpr std::uint8_t kF1 = pc::keys::kF1.scan;  // F1..F10 are 3Bh..44h
constexpr std::uint8_t kF11 = 0x57;
constexpr std::uint8_t kF12 = 0x58;
constexpr std::uint8_t kHome = pc::keys::kHome.scan;
constexpr std::uint8_t kUp = pc::keys::kUp.scan;
constexpr std::uint8_t kPgUp = pc::keys::kPageUp.scan;
constexpr std::uint8_t kLeft = pc::keys::kLeft.scan;
constexpr std::uint8_t kRight = pc::keys::kRight.scan;
constexpr std::uint8_t kEnd = pc::keys::kEnd.scan;
constexpr std::uint8_t kDown = pc::keys::kDown.scan;
constexpr std::uint8_t kPgDn = pc::keys::kPageDown.scan;
constexpr std::uint8_t kInsert = pc::keys::kInsert.scan;
constexpr std::uint8_t kDelete = pc::keys::kDelete.scan;
}  // namespace scan

// The second member is true for the cursor block keys and false for Esc and the function keys; the
// table above carries just the scan codes.
TypedKey Grey(std::uint8_t code) {
  return TypedKey{code, true};
}
TypedKey Plain(std::uint8_t code) {
  return TypedKey{code, false};
}

// The function-key number of "ESC [ n ~" (xterm, VT220).
std::optional<TypedKey> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return Grey(scan::kHome);
    case 2:
      return Grey(scan::kInsert);
    case 3:
      return Grey(scan::kDelete);
    case 4:
    case 8:
      return Grey(scan::kEnd);
    case 5:
      return Grey(scan::kPgUp);
    case 6:
      return Grey(scan::kPgDn);
    // The numbers run in two groups with a gap at 16: 11 to 15 are F1 to F5 and 17 to 21 are F6 to
    // F10. So 15 gives 3Bh + 4 = 3Fh (F5), and 17 gives 3Bh + 5 = 40h (F6).
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Plain(static_cast<std::uint8_t>(scan::kF1 + n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return Plain(static_cast<std::uint8_t>(scan::kF1 + 5 + n - 17));
    // F11 and F12 do not follow F10 in the scan codes, so they cannot be computed from F1.
    case 23:
      return Plain(scan::kF11);
    case 24:
      return Plain(scan::kF12);
    default:
      return std::nullopt;
  }
}

// The final letter of "ESC [ x", "ESC O x" or "ESC [ 1 ; m x".
std::optional<TypedKey> LetterKey(char c) {
  switch (c) {
    case 'A':
      return Grey(scan::kUp);
    case 'B':
      return Grey(scan::kDown);
    case 'C':
      return Grey(scan::kRight);
    case 'D':
      return Grey(scan::kLeft);
    case 'H':
      return Grey(scan::kHome);
    case 'F':
      return Grey(scan::kEnd);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Plain(static_cast<std::uint8_t>(scan::kF1 + c - 'P'));
    default:
      return std::nullopt;
  }
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
void ApplyModifiers(int m, TypedKey& stroke) {
  const int bits = m - 1;
  stroke.shift = (bits & 1) != 0;
  stroke.alt = (bits & 2) != 0;
  stroke.ctrl = (bits & 4) != 0;
}

class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : bytes_(bytes) {}

  std::vector<TypedKey> Run() {
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_++];
      if (c == kEsc) {
        Escape();
      } else {
        Character(c, false);
      }
    }
    // The list is moved out, so a Decoder serves for one run.
    return std::move(strokes_);
  }

 private:
  bool More() const { return pos_ < bytes_.size(); }

  void Character(char c, bool alt) {
    TypedKey stroke;
    // A character that no key types is dropped. Alt has to be set after this call, because the
    // call resets the stroke.
    if (!TypedKeyForCharacter(c, stroke)) return;
    stroke.alt = alt;
    strokes_.push_back(stroke);
  }

  void Escape() {
    if (!More()) {
      strokes_.push_back(Plain(scan::kEsc));
      return;
    }
    const char c = bytes_[pos_++];
    if (c == '[') {
      ControlSequence();
    } else if ((c == '_' || c == 'P' || c == ']') && More()) {
      SkipString();  // alone, the same bytes are Alt with that key
    } else if (c == 'O') {
      if (!More()) return;
      if (auto key = LetterKey(bytes_[pos_++])) strokes_.push_back(*key);
    } else if (c == kEsc) {
      strokes_.push_back(Plain(scan::kEsc));
      --pos_;  // the second Esc starts its own key
    } else {
      Character(c, true);
    }
  }

  // A terminal's reply that came late (an application program command,
  // a device control string, an operating system command): up to ST or BEL.
  void SkipString() {
    while (More()) {
      const char c = bytes_[pos_++];
      if (c == '\a') return;
      if (c == kEsc && More() && bytes_[pos_] == '\\') {
        ++pos_;
        return;
      }
    }
  }

  // ESC [ params final, where params are digits and ';'; a sequence with a
  // private marker ('<' to '?') is a terminal's reply, not a key.
  void ControlSequence() {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (More() && bytes_[pos_] == '[') {
      ++pos_;
      if (More()) {
        const char c = bytes_[pos_++];
        if (c >= 'A' && c <= 'E')
          strokes_.push_back(Plain(static_cast<std::uint8_t>(scan::kF1 + c - 'A')));
      }
      return;
    }
    std::array<int, 2> params{0, 1};
    std::size_t count = 0;
    bool digits = false;
    bool reply = false;
    while (More()) {
      const char c = bytes_[pos_++];
      if (c >= '<' && c <= '?') {
        reply = true;
      } else if (c >= '0' && c <= '9') {
        if (count < params.size()) params[count] = (digits ? params[count] * 10 : 0) + (c - '0');
        digits = true;
      } else if (c == ';') {
        ++count;
        digits = false;
      } else {
        if (!reply) Finish(c, params);
        return;
      }
    }
  }

  void Finish(char final_char, const std::array<int, 2>& params) {
    std::optional<TypedKey> key = final_char == '~' ? TildeKey(params[0]) : LetterKey(final_char);
    // An unknown sequence has been consumed whole by now, so none of its bytes turn up as typed
    // characters.
    if (!key) return;
    ApplyModifiers(params[1], *key);
    strokes_.push_back(*key);
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::vector<TypedKey> strokes_;
};

}  // namespace

std::vector<TypedKey> DecodeTerminalKeys(std::string_view bytes) {
  return Decoder(bytes).Run();
}

}  // namespace orvex::display
