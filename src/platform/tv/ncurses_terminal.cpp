#include "platform/tv/ncurses_terminal.h"
namespace orvex::tv {
std::unique_ptr<Terminal> MakeNcursesTerminal() {
  return nullptr;
}
}  // namespace orvex::tv
