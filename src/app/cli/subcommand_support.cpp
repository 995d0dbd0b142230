/*
 * Gives the subcommands a common way to end: the text is written and the matching exit code handed
 * back, so that a caller can report and return in one statement.
 */
#include "app/cli/subcommand_support.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvex {

int UsageError(const CommandInfo& command, const std::string& message) {
  // The lengths are passed explicitly because a string_view need not end in a null character.
  std::fprintf(stderr, "orvex %.*s: %s\n%.*s\nTry 'orvex %.*s --help' for more information.\n",
               static_cast<int>(command.name.size()), command.name.data(), message.c_str(),
               static_cast<int>(command.usage.size()), command.usage.data(),
               static_cast<int>(command.name.size()), command.name.data());
  return kExitUsage;
}

int Failure(const CommandInfo& command, const std::string& message) {
  std::fprintf(stderr, "orvex %.*s: %s\n", static_cast<int>(command.name.size()),
               command.name.data(), message.c_str());
  return kExitFailure;
}

int ShowHelp(const CommandInfo& command) {
  std::fwrite(command.help.data(), 1, command.help.size(), stdout);
  return kExitSuccess;
}

std::optional<double> ParseNumberIn(std::string_view text, double low, double high) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12x" yields 12 and only the end
  // check refuses it. NaN would pass both range comparisons, hence isfinite.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace orvex
