/*
 * Turns the program's command line into one call and an exit code. RunCommandLine installs the
 * terminate handler, then lets Dispatch choose between a subcommand, the help or version text, and
 * the station itself. Exceptions that unwind back to RunCommandLine become a message and
 * kExitFailure; those that reach std::terminate end in EndOnUncaughtException with the same exit
 * code.
 */
#include "app/cli/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/station_launch.h"
#include "app/cli/subcommands.h"

namespace orvex {
namespace {

// The program's version, from the project's version in CMakeLists.txt. The
// About box's "Version 1.01" is another number: the release of the station
// whose screens and behaviour the program keeps.
constexpr std::string_view kVersion = ORVEX_VERSION;

constexpr std::string_view kUsage =
    "Usage: orvex [OPTION]...\n"
    "   or: orvex COMMAND [ARGUMENT]...\n"
    "Weather-fax receiving station: turns the audio of a radio receiver tuned\n"
    "to a fax transmission into a picture, line by line. Without a command it is\n"
    "the station itself, in this terminal: menus, dialogs and the clock; F4\n"
    "captures, Alt-X ends.\n"
    "\n"
    "Commands:\n"
    "  decode INPUT -o OUTPUT   receive a recording or a live input into a picture\n"
    "                           e.g. orvex decode fax.wav -o chart.gif\n"
    "  convert IN OUT           convert a picture between FIG, GIF, TIF and PNG\n"
    "                           e.g. orvex convert 21121405.FIG chart.png\n"
    "  transmit PICTURE -o OUT  send a picture through the test transmitter as audio\n"
    "                           e.g. orvex transmit chart -o chart.wav --lpm 120\n"
    "  compare RECEIVED [SENT]  how closely a received picture matches what was sent\n"
    "  show FILE                look at a picture in the viewer: scroll, shift, mirror,\n"
    "                           zoom, recolour, print and save it again\n"
    "  print FILE -o STREAM     print a picture for a dot-matrix printer, as the viewer does\n"
    "                           e.g. orvex print chart.gif -o chart.prn --png paper.png\n"
    "  capture                  capture a picture live, shift it and save it\n"
    "  calibrate                set black and white on the live signal\n"
    "  free-show                show one live transmission after another\n"
    "  serve DIR                show an archive of pictures in a web browser\n"
    "  watch [INPUT]            the unattended station: every transmission into an\n"
    "                           archive, e.g. orvex watch night.wav --archive fax\n"
    "'orvex COMMAND --help' tells more about each.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n";

void PrintUsage(std::FILE* out) {
  // data() serves as a C string here only because kUsage views a whole literal, whose terminating
  // zero follows the text.
  std::fputs(kUsage.data(), out);
  std::fputs("\n", out);
  std::fputs(kStationOptionsHelp, out);
}

struct Subcommand {
  std::string_view name;
  int (*run)(std::span<char* const> args);
};

// Searched in order by exact name; a new subcommand needs an entry here and its own line in
// kUsage, which is separate text.
constexpr Subcommand kSubcommands[] = {
    {"decode", &RunDecode},   {"convert", &RunConvert},     {"transmit", &RunTransmit},
    {"compare", &RunCompare}, {"show", &RunShow},           {"print", &RunPrint},
    {"capture", &RunCapture}, {"calibrate", &RunCalibrate}, {"free-show", &RunFreeShow},
    {"serve", &RunServe},     {"watch", &RunWatch},
};

}  // namespace

namespace {

int Dispatch(int argc, char** argv) {
  // Only the first word can name a subcommand. Its function gets the words after the name, so for
  // orvex decode --help the span holds just --help, and the loop below is not reached.
  if (argc > 1) {
    const std::string_view first = argv[1];
    for (const Subcommand& command : kSubcommands) {
      if (command.name == first)
        return command.run(std::span<char* const>(argv + 2, static_cast<std::size_t>(argc - 2)));
    }
  }
  // Looks through the line before the station starts, so -h or -V takes effect even after an
  // unknown option; whichever comes first wins.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      PrintUsage(stdout);
      return kExitSuccess;
    }
    if (arg == "-V" || arg == "--version") {
      std::printf("orvex %s\n", kVersion.data());
      return kExitSuccess;
    }
  }
  // Whatever is left, an unknown command word included, goes to the station with only the program
  // name removed.
  return RunStation(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
}

// An exception that escapes a thread, or one thrown where none may be, ends
// the program with a message rather than an abort and a core.
[[noreturn]] void EndOnUncaughtException() {
  // Stays as it is when terminate was called with no exception in flight, or with one not derived
  // from std::exception.
  std::string what = "an unknown exception";
  try {
    // Rethrowing is the way to reach the message, as an exception_ptr does not show its type.
    if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "orvex: internal error: %s\n", what.c_str());
  // A terminate handler must not return; _Exit leaves without running static destructors or atexit
  // handlers, which could disturb threads still at work.
  std::_Exit(kExitFailure);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::set_terminate(&EndOnUncaughtException);
  // The last resort: what the station did not foresee is a message and
  // exit code 1, after the stack has been unwound (the terminal given
  // back, temporary files removed).
  try {
    return Dispatch(argc, argv);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, whose handler would otherwise take it.
    std::fprintf(stderr, "orvex: not enough memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvex: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "orvex: internal error: an unknown exception\n");
  }
  return kExitFailure;
}

}  // namespace orvex
