#include "app/dialogs/dos_shell.h"

#include <unistd.h>

#include <array>
#include <string_view>

#include "capture/text_interface.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_system.h"

namespace orvex {
namespace {

constexpr std::string_view kFallbackShell = "/bin/sh";
// Shells that "exit" ends and "EXIT" does not.
constexpr std::array<std::string_view, 16> kUnixShells = {
    "sh",   "bash", "dash", "ash",  "zsh",     "ksh", "ksh93", "mksh",
    "oksh", "yash", "posh", "lksh", "busybox", "csh", "tcsh",  "fish"};

void WriteToScreen(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string CommandInterpreter() {
  std::string shell = dos::GetEnv("COMSPEC");
  if (shell.empty()) shell = dos::GetEnv("SHELL");
  if (shell.empty()) shell = std::string(kFallbackShell);
  return shell;
}

std::string_view DosShellText(std::string_view interpreter) {
  const std::size_t slash = interpreter.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? interpreter : interpreter.substr(slash + 1);
  for (const std::string_view shell : kUnixShells)
    if (name == shell) return kUnixShellText;
  return kDosShellText;
}

void DosShellCommand(tv::Program& app) {
  SuspendTextInterface();
  // The DOS program shrank its memory block and swapped the run time's
  // interrupt vectors around the interpreter; a child process has its own
  // memory and signals, so neither step has anything to do here.
  const std::string interpreter = CommandInterpreter();
  WriteToScreen(DosShellText(interpreter));
  dos::Exec(interpreter);
  ResumeTextInterface();
  app.Redraw();
}

}  // namespace orvex
