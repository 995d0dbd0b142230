/*
 * Routes the console's calls by suspended_: while it is set the plain terminal serves them,
 * otherwise Clear asks the running program to redraw, and StartKeys and the progress calls do
 * nothing or return false.
 */
#include "platform/tv/text_console.h"

#include "platform/tv/application.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {

void TextConsole::Clear() {
  if (suspended_) {
    plain_.Clear();
  } else if (Program* program = Tv().program; program != nullptr) {
    program->Redraw();  // the text screen is the framework's: it draws it anew
  }
}

void TextConsole::Suspend() {
  if (suspended_) return;
  Application::Suspend();
  suspended_ = true;
}

void TextConsole::Resume() {
  if (!suspended_) return;
  // Lets go of the keys before the framework starts reading them again.
  plain_.StopKeys();
  Application::Resume();
  suspended_ = false;
}

bool TextConsole::StartKeys() {
  return suspended_ && plain_.StartKeys();
}

bool TextConsole::ShowsProgressLine() const {
  return suspended_ && plain_.ShowsProgressLine();
}

void TextConsole::ShowProgress(std::string_view line) {
  if (suspended_) plain_.ShowProgress(line);
}

void TextConsole::EndProgress() {
  if (suspended_) plain_.EndProgress();
}

}  // namespace orvex::tv
