/*
 * Draws each character uniformly from 62 letters and digits, with a generator seeded once per
 * thread, so threads share no state.
 */
#include "platform/dos/new_name.h"

#include <random>
#include <string_view>

namespace orvex::dos {
namespace {

constexpr int kNameLetters = 6;
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

std::string RandomNameLetters() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  // Both bounds are inclusive, hence the last index, 61.
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string letters(kNameLetters, ' ');
  for (char& letter : letters)
    letter = kLetters[pick(random)];
  return letters;
}

}  // namespace orvex::dos
