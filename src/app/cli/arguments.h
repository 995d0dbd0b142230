// The words of a subcommand's line: positional words, options with a value
// (--name VALUE, --name=VALUE, or -x VALUE for the few with a short form) and
// flags (--name, -x). A lone "-" is a positional word (standard input or
// output); "--" ends the options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decode/receiver_options.h"

namespace orvex {

struct OptionSpec {
  std::string_view name;  // without "--"
  char short_name = 0;    // 0: no short form
  bool takes_value = true;
};

struct Arguments {
  std::vector<std::string> positional;
  OptionList options;              // in the order given
  std::vector<std::string> flags;  // names without "--"
  OptionList receiver_options;     // the receiver dialog's options, when taken

  bool HasFlag(std::string_view name) const;
  // The last value given for `name`, or nullptr.
  const std::string* Value(std::string_view name) const;
};

// Splits `args` (the words after the subcommand's name). The receiver
// options of receiver_options.h are accepted too when `receiver_options` is
// set. A failure for an unknown option or a missing value.
Status ParseArguments(std::span<char* const> args, std::span<const OptionSpec> specs,
                      bool receiver_options, Arguments& out);

}  // namespace orvex
