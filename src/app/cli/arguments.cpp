/*
 * Sorts a subcommand's words into positionals, flags, options and receiver options, in one pass
 * from left to right. ParseArguments stops at the first bad word, leaving in `out` what came
 * before it; HasFlag and Value then look up by long name.
 */
#include "app/cli/arguments.h"

#include <algorithm>

namespace orvex {
namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> specs, std::string_view name) {
  const auto it = std::find_if(specs.begin(), specs.end(),
                               [&](const OptionSpec& spec) { return spec.name == name; });
  return it == specs.end() ? nullptr : &*it;
}

const OptionSpec* FindShort(std::span<const OptionSpec> specs, char name) {
  const auto it = std::find_if(specs.begin(), specs.end(),
                               [&](const OptionSpec& spec) { return spec.short_name == name; });
  return it == specs.end() ? nullptr : &*it;
}

}  // namespace

bool Arguments::HasFlag(std::string_view name) const {
  return std::find(flags.begin(), flags.end(), name) != flags.end();
}

const std::string* Arguments::Value(std::string_view name) const {
  // Searched from the back so that a repeated option's last value wins: after --lpm 60 --lpm 120
  // this finds 120.
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    if (it->first == name) return &it->second;
  }
  return nullptr;
}

Status ParseArguments(std::span<char* const> args, std::span<const OptionSpec> specs,
                      bool receiver_options, Arguments& out) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (options_ended || word == "-" || word.empty() || word[0] != '-') {
      out.positional.emplace_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    std::string name;
    std::string value;
    bool has_inline_value = false;
    const OptionSpec* spec = nullptr;
    bool is_receiver = false;
    if (word.starts_with("--")) {
      std::string_view body = word.substr(2);
      // Splits at the first equals sign, so --name=a=b gives a=b. With --name= the value is empty
      // but counts as given, and the next word is not taken.
      if (const std::size_t equals = body.find('='); equals != std::string_view::npos) {
        value = std::string(body.substr(equals + 1));
        body = body.substr(0, equals);
        has_inline_value = true;
      }
      name = std::string(body);
      spec = FindLong(specs, name);
      // The subcommand's own option comes first when a receiver option has the same name.
      is_receiver = spec == nullptr && receiver_options && IsReceiverOption(name);
    } else if (word.size() == 2) {
      spec = FindShort(specs, word[1]);
      // Stored under the long name, so lookups need not know which form was typed.
      if (spec) name = std::string(spec->name);
    }
    if (!spec && !is_receiver) {
      return Status::Failed("unknown option '" + std::string(word) + "'");
    }
    const bool takes_value = is_receiver || spec->takes_value;
    if (!takes_value) {
      if (has_inline_value) {
        return Status::Failed("option '--" + name + "' takes no value");
      }
      out.flags.push_back(name);
      continue;
    }
    if (!has_inline_value) {
      if (i + 1 >= args.size()) {
        return Status::Failed("option '" + std::string(word) + "' needs a value");
      }
      // Takes the next word whatever it looks like, even one starting with a dash, and skips it in
      // the loop.
      value = args[++i];
    }
    (is_receiver ? out.receiver_options : out.options).emplace_back(name, value);
  }
  return {};
}

}  // namespace orvex
