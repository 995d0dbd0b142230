// The application: a program that starts the framework's four managers
// before it is built (memory, video, events, system errors) and stops them
// after it is gone, so the terminal is back as it was found. Meanwhile it is
// the console's backend (text_console.h), so the console's Suspend and
// Resume (SuspendTextInterface, ResumeTextInterface) stop and start the
// managers. Suspend and Resume here do the same directly (managers.h);
// neither redraws: call Redraw afterwards.
//
//   class MyApp : public tv::Application {
//    public:
//     MyApp() : Application({.create_status_line = &MyApp::InitStatusLine,
//                            .create_menu_bar = &MyApp::InitMenuBar}) {}
//     static std::unique_ptr<tv::StatusLine> InitStatusLine(tv::Rect r);
//     static std::unique_ptr<tv::MenuBar> InitMenuBar(tv::Rect r);
//     void HandleEvent(tv::Event& e) override;  // Application's first
//     void Idle() override;                      // Application's first
//   };
//   MyApp app;  app.Run();
//
// The factories are static: the application is not built yet when they run.
#pragma once

#include "platform/tv/program.h"

namespace orvex::tv {

namespace detail {
// Starts the managers before the program is built and stops them after.
struct TextManagers {
  TextManagers();
  ~TextManagers();
  TextManagers(const TextManagers&) = delete;
  TextManagers& operator=(const TextManagers&) = delete;
  bool video_ok = false;
};
}  // namespace detail

class Application : private detail::TextManagers, public Program {
 public:
  explicit Application(ProgramInit init = {});
  ~Application() override;

  // False when no terminal could be used; Run then returns at once.
  bool ScreenStarted() const { return video_ok; }

  // System-error handler, event manager, video manager, memory manager off,
  // in this order; Resume starts them again in the reverse order.
  static void Suspend();
  static void Resume();
};

}  // namespace orvex::tv
