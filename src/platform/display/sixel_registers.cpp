/*
 * Copies a sixel stream while renumbering its colour registers. A definition is matched to the
 * nearest given colour, if there are any, and looked up by its values; it is written out only when
 * that colour is new. A selection goes through the map from old to new numbers, which the
 * definitions before it have filled.
 */
#include "platform/display/sixel_registers.h"

#include <array>
#include <limits>
#include <map>

namespace orvex::display {
namespace {

constexpr char kIntroducer = '#';  // colour introducer: "#n" selects, "#n;2;r;g;b" defines

// Reads a decimal number at `at`, moving past it; false when there is none.
bool Number(std::string_view text, std::size_t& at, int& value) {
  const std::size_t start = at;
  value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return at > start;
}

constexpr int kRgbSystem = 2;  // "#n;2;r;g;b": red, green and blue in percent
constexpr int kFullPercent = 100;
constexpr int kFullByte = 255;

int Percent(std::uint8_t value) {
  // Adding half the divisor rounds to the nearest percent: 170 gives 17127 / 255 = 67.
  return (value * kFullPercent + kFullByte / 2) / kFullByte;
}

// The colour of `colours` nearest to a register's, in the same form.
std::array<int, 4> Nearest(const std::array<int, 4>& colour, std::span<const Rgb> colours) {
  std::array<int, 4> best = colour;
  int best_distance = std::numeric_limits<int>::max();
  for (const Rgb& c : colours) {
    const std::array<int, 4> candidate{kRgbSystem, Percent(c.red), Percent(c.green),
                                       Percent(c.blue)};
    int distance = 0;
    for (std::size_t i = 1; i < candidate.size(); ++i)
      distance += (candidate[i] - colour[i]) * (candidate[i] - colour[i]);
    // On a tie the earlier colour wins.
    if (distance < best_distance) {
      best_distance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace

std::string CompactSixelRegisters(std::string_view sixel, std::span<const Rgb> colours) {
  std::string out;
  out.reserve(sixel.size());
  std::map<std::array<int, 4>, int> register_of_colour;  // coordinate system + three values
  std::map<int, int> renumbered;
  std::size_t at = 0;
  while (at < sixel.size()) {
    const char c = sixel[at++];
    if (c != kIntroducer) {
      out.push_back(c);
      continue;
    }
    int n = 0;
    if (!Number(sixel, at, n)) {
      out.push_back(c);
      continue;
    }
    // A definition: ";system;a;b;c".
    std::array<int, 4> colour{};
    // A separate position, so that after a failed parse `at` still stands just behind the register
    // number and the rest is copied as text.
    std::size_t after = at;
    bool definition = true;
    for (int& part : colour) {
      if (after >= sixel.size() || sixel[after] != ';' || !Number(sixel, ++after, part)) {
        definition = false;
        break;
      }
    }
    if (definition) {
      at = after;
      if (!colours.empty() && colour[0] == kRgbSystem) colour = Nearest(colour, colours);
      // The map's size before insertion is the next free number. If registers 3 and 7 both define
      // 100;0;0 first, both become 0 and only the first definition is written.
      const auto [it, added] =
          register_of_colour.try_emplace(colour, static_cast<int>(register_of_colour.size()));
      renumbered[n] = it->second;
      if (added) {
        out += kIntroducer + std::to_string(it->second);
        for (const int part : colour)
          out += ";" + std::to_string(part);
      }
      continue;
    }
    const auto known = renumbered.find(n);
    // A register not defined so far keeps its number.
    out += kIntroducer + std::to_string(known != renumbered.end() ? known->second : n);
  }
  return out;
}

}  // namespace orvex::display
