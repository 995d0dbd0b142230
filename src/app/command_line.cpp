/*
 * Answers the options of the plain orvex command and returns the exit code: 0 after help or
 * version, 2 for an unknown option.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

namespace orvex {
namespace {

constexpr std::string_view kVersion = "0.1.0";

constexpr std::string_view kUsage =
    "Usage: orvex [OPTION]...\n"
    "Weather-fax receiving station: turns the audio of a radio receiver tuned\n"
    "to a fax transmission into a picture, line by line.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n";

void PrintUsage(std::FILE* out) {
  // The view spans a whole string literal, so data() ends in the null that fputs needs.
  std::fputs(kUsage.data(), out);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // Every branch returns, so the first argument decides: --version --help prints the version
  // alone.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      PrintUsage(stdout);
      return 0;
    }
    if (arg == "-V" || arg == "--version") {
      std::printf("orvex %s\n", kVersion.data());
      return 0;
    }
    std::fprintf(stderr, "orvex: unknown option '%s'\nTry 'orvex --help' for more information.\n",
                 argv[i]);
    return 2;
  }
  PrintUsage(stdout);
  return 0;
}

}  // namespace orvex
