#include "app/dialogs/dos_shell.h"

#include <unistd.h>

#include <string_view>

#include "capture/text_interface.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_system.h"

namespace orvex {
namespace {

constexpr std::string_view kFallbackShell = "/bin/sh";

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

void DosShellCommand(tv::Program& app) {
  SuspendTextInterface();
  // The DOS program shrank its memory block and swapped the run time's
  // interrupt vectors around the interpreter; a child process has its own
  // memory and signals, so neither step has anything to do here.
  WriteToScreen(kDosShellText);
  dos::Exec(CommandInterpreter());
  ResumeTextInterface();
  app.Redraw();
}

}  // namespace orvex
