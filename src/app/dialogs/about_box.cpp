#include "app/dialogs/about_box.h"

#include "app/shell/fax_application.h"
#include "platform/tv/button.h"
#include "platform/tv/static_text.h"

namespace orvex {
namespace {

// An empty line, the title, an empty line and the version, each centred.
// "Version 1.01" is the station's own: the release whose screens, texts and
// steps this program keeps. The program's version (`orvex --version`) is the
// project's, from CMake, and counts the Linux program's own releases.
constexpr char kAboutText[] =
    "\n"
    "\x03"
    "ORVEX\n"
    "\n"
    "\x03"
    "Version 1.01";

}  // namespace

std::unique_ptr<tv::Dialog> MakeAboutBox() {
  auto d = std::make_unique<tv::Dialog>(tv::Rect(18, 3, 62, 18), "About");
  d->Insert(std::make_unique<tv::StaticText>(tv::Rect(1, 1, 42, 11), kAboutText));
  d->Insert(std::make_unique<tv::Button>(tv::Rect(16, 12, 26, 14), "Ok", tv::cmOK, tv::bfDefault));
  return d;
}

void AboutBox(FaxApplication& app) {
  app.ExecuteDialog(MakeAboutBox());
}

}  // namespace orvex
