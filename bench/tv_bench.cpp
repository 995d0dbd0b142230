// The text framework on the headless terminal: a full redraw of an 80 x 25
// screen (desktop, menu bar, status line and a settings-sized dialog with
// its controls), every view drawn and every cell sent (target: under 1 ms);
// and the pass of the event loop that finds nothing to draw.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/tv/application.h"
#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/radio_buttons.h"

namespace orvex::tv {
namespace {

// The application with a dialog like the receiver settings on its desktop.
class Screen {
 public:
  Screen() : use_(term_) {
    auto d = std::make_unique<Dialog>(Rect(4, 2, 74, 21), "Set receiver");
    const std::vector<std::vector<std::string>> groups = {
        {"60", "120", "240"},         {"1:1", "3:4", "5:12"},           {"unknown", "50%"},
        {"Left-right", "Right-left"}, {"Up-down", "Down-up"},           {"Color", "b/w"},
        {"Disabled", "300 Hz"},       {"Disabled", "450 Hz", "200 Hz"}, {"None", "Black", "White"}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const int x = 3 + static_cast<int>(i % 3) * 18;
      const int y = 3 + static_cast<int>(i / 3) * 5;
      auto* r = d->Insert(std::make_unique<RadioButtons>(Rect(x, y, x + 16, y + 3), groups[i]));
      d->Insert(std::make_unique<Label>(Rect(x - 1, y - 1, x + 16, y), "~G~roup", r));
    }
    for (int i = 0; i < 5; ++i)
      d->Insert(
          std::make_unique<Button>(Rect(56, 2 + 3 * i, 68, 4 + 3 * i), "~P~reset", 200, bfNormal));
    d->Insert(std::make_unique<Button>(Rect(20, 16, 32, 18), " O~k~", cmOK, bfNormal));
    d->Insert(std::make_unique<Button>(Rect(40, 16, 52, 18), " Cancel", cmCancel, bfNormal));
    d->FocusNext();
    app_.desktop->Insert(std::move(d));
    app_.UpdateScreen();
  }
  Application& app() { return app_; }
  HeadlessTerminal& term() { return term_; }

 private:
  HeadlessTerminal term_;
  ScopedTerminal use_;
  Application app_;
};

void BM_FullRedrawWithADialog(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.app().Redraw();
    screen.app().UpdateScreen();
  }
  benchmark::DoNotOptimize(screen.term().cells_written());
}
BENCHMARK(BM_FullRedrawWithADialog)->Unit(benchmark::kMicrosecond);

void BM_PassWithNothingToDraw(benchmark::State& state) {
  Screen screen;
  for (auto _ : state)
    screen.app().UpdateScreen();
  benchmark::DoNotOptimize(screen.term().presents());
}
BENCHMARK(BM_PassWithNothingToDraw)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace orvex::tv
