// What the subcommands share: their messages on standard error (one line,
// prefixed with the command), the exit codes, and number parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CommandInfo {
  std::string_view name;   // "decode"
  std::string_view usage;  // the first line of its help: "Usage: orvex decode ..."
  std::string_view help;   // the whole help text
};

// Prints "orvex NAME: message", the usage line and a pointer to --help;
// returns kExitUsage.
int UsageError(const CommandInfo& command, const std::string& message);
// Prints "orvex NAME: message"; returns kExitFailure.
int Failure(const CommandInfo& command, const std::string& message);
// Prints the help text on standard output; returns kExitSuccess.
int ShowHelp(const CommandInfo& command);

// A whole decimal number (no trailing characters) within [low, high].
std::optional<double> ParseNumberIn(std::string_view text, double low, double high);

}  // namespace orvex
