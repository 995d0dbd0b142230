// A small program on the text framework, for the end-to-end tests in a real
// terminal (tmux) and the idle measurement: a menu, a dialog, a message box,
// a clock in the bottom row that the idle hook keeps, and a shell command
// run with the text interface suspended.
//
//   orvex_tv_demo [--report FILE] [--shell COMMAND]
//
// At its end it writes what happened to the report file: the dialog's
// name and colour, the message box's answer, and how the program ended
// ("quit" after Alt-X, "hangup" when the terminal went away or a signal
// came).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/tv/application.h"
#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/menu_bar.h"
#include "platform/tv/message_box.h"
#include "platform/tv/radio_buttons.h"
#include "platform/tv/static_text.h"
#include "platform/tv/status_line.h"

namespace {

using namespace orvex::tv;

constexpr Command cmDialog = 100;
constexpr Command cmMessage = 101;
constexpr Command cmShell = 102;
constexpr HelpCtx hcMain = 1000;
constexpr int kNameLength = 20;

struct Report {
  std::string name = "-";
  int colour = -1;
  std::string answer = "-";
};

#pragma pack(push, 1)
struct DemoRecord {
  std::uint8_t name[kNameLength + 1] = {};
  std::uint16_t colour = 0;
};
#pragma pack(pop)

class DemoStatusLine : public StatusLine {
 public:
  using StatusLine::StatusLine;
  std::string Hint(HelpCtx context) override {
    switch (context) {
      case 1001:
        return "Select menu";
      case 1010:
        return "Open the demo dialog";
      case 1011:
        return "Ask a question";
      case 1012:
        return "Run the shell command";
      case 1013:
        return "Leave the demo";
      case 1100:
        return "Your name";
      case 1101:
        return "Red";
      case 1102:
        return "Green";
      case 1103:
        return "Blue";
      default:
        return {};
    }
  }
};

// The time of day, kept by the idle hook once a second.
class ClockView : public View {
 public:
  explicit ClockView(const Rect& bounds) : View(bounds) { grow_mode = gfGrowAll; }
  void Update() {
    const std::time_t now = std::time(nullptr);
    if (now == shown_) return;
    shown_ = now;
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    text_ = text;
    DrawView();
  }
  void Draw() override {
    DrawBuffer b;
    b.MoveChar(0, ' ', MapColor(2), size.x);
    b.MoveStr(0, text_, MapColor(2));
    WriteLine(0, 0, size.x, 1, b);
  }

 private:
  std::time_t shown_ = 0;
  std::string text_;
};

class DemoApp : public Application {
 public:
  explicit DemoApp(std::string shell_command)
      : Application({.create_status_line = &DemoApp::InitStatusLine,
                     .create_menu_bar = &DemoApp::InitMenuBar,
                     .create_desktop = {}}),
        shell_command_(std::move(shell_command)) {
    help_ctx = hcMain;
    Rect r = GetExtent();
    r.a = {r.b.x - 9, r.b.y - 1};
    clock_ = Insert(std::make_unique<ClockView>(r));
  }

  static std::unique_ptr<StatusLine> InitStatusLine(Rect r) {
    r.a.y = r.b.y - 1;
    return std::make_unique<DemoStatusLine>(
        r, std::vector<StatusDef>{{1000,
                                   1001,
                                   {{"~Alt-X~ Exit", kbAltX, cmQuit},
                                    {"~F2~ Dialog", kbF2, cmDialog},
                                    {"~F10~ Menu", kbF10, cmMenu}}},
                                  {1010, 1013, {{"~Alt-X~ Exit", kbAltX, cmQuit}}},
                                  {1100, 1199, {{"~ESC~ Cancel", kbEsc, cmCancel}}}});
  }

  static std::unique_ptr<MenuBar> InitMenuBar(Rect r) {
    r.b.y = r.a.y + 1;
    return std::make_unique<MenuBar>(
        r, std::vector<MenuItem>{MenuItem::SubMenu(
               "~F~ile", 1001,
               {MenuItem::Item("~D~ialog...", cmDialog, kbF2, 1010, "F2"),
                MenuItem::Item("~M~essage...", cmMessage, kbNoKey, 1011),
                MenuItem::Item("~S~hell", cmShell, kbNoKey, 1012), MenuItem::Separator(),
                MenuItem::Item("E~x~it", cmQuit, kbAltX, 1013, "Alt-X")})});
  }

  void HandleEvent(Event& event) override {
    Application::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
      case cmDialog:
        RunDialog();
        break;
      case cmMessage:
        report.answer =
            MessageBox("\x03Really?", mfConfirmation | mfOKCancel) == cmOK ? "ok" : "cancel";
        break;
      case cmShell:
        RunShell();
        break;
      default:
        return;
    }
    ClearEvent(event);
  }

  void Idle() override {
    Application::Idle();
    clock_->Update();
  }

  Report report;

 private:
  void RunDialog() {
    auto d = std::make_unique<Dialog>(Rect(15, 4, 65, 17), "Demo");
    auto* name = d->Insert(std::make_unique<InputLine>(Rect(3, 3, 30, 4), kNameLength));
    name->help_ctx = 1100;
    d->Insert(std::make_unique<Label>(Rect(2, 2, 20, 3), "~N~ame", name));
    auto* colour = d->Insert(std::make_unique<RadioButtons>(
        Rect(3, 6, 30, 9), std::vector<std::string>{"~R~ed", "~G~reen", "~B~lue"}));
    colour->help_ctx = 1101;
    d->Insert(std::make_unique<Label>(Rect(2, 5, 20, 6), "~C~olour", colour));
    d->Insert(std::make_unique<Button>(Rect(34, 3, 46, 5), "O~K~", cmOK, bfDefault));
    d->Insert(std::make_unique<Button>(Rect(34, 6, 46, 8), "Cancel", cmCancel, bfNormal));
    d->FocusNext();
    DemoRecord rec;
    if (ExecuteDialog(std::move(d), std::as_writable_bytes(std::span(&rec, 1))) == cmCancel) return;
    report.name = std::string(reinterpret_cast<const char*>(rec.name + 1), rec.name[0]);
    report.colour = rec.colour;
  }

  // The shell command runs on the terminal the program found, with the text
  // interface suspended through the console, as a graphics screen or the
  // user's shell would.
  void RunShell() {
    if (shell_command_.empty()) return;
    orvex::console::TheConsole().Suspend();
    std::fputs("Running the shell command...\n", stdout);
    std::fflush(stdout);
    const int status = std::system(shell_command_.c_str());
    (void)status;  // whatever the command did, the program comes back
    orvex::console::TheConsole().Resume();
    Redraw();
  }

  std::string shell_command_;
  ClockView* clock_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string report_path;
  std::string shell_command;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--report") report_path = argv[i + 1];
    if (option == "--shell") shell_command = argv[i + 1];
  }
  Report report;
  bool ended_by_hangup = false;
  {
    DemoApp app(shell_command);
    if (!app.ScreenStarted()) {
      std::fputs("orvex_tv_demo: no terminal to draw on\n", stderr);
      return 1;
    }
    app.Run();
    report = app.report;
    ended_by_hangup = app.Ending();
  }
  if (!report_path.empty()) {
    std::ofstream out(report_path);
    out << "name=" << report.name << "\ncolour=" << report.colour << "\nanswer=" << report.answer
        << "\nended=" << (ended_by_hangup ? "hangup" : "quit") << "\n";
  }
  return 0;
}
