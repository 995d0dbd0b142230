/*
 * Runs one session of the application, loading the settings before its event loop and saving them
 * after it.
 */
#include "app/main_flow.h"

#include <cstdio>
#include <memory>

#include "app/fax_application.h"
#include "app/result_text.h"
#include "app/schedule.h"
#include "screen/display_driver.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {

int RunShell(Station& station, const receiver::StationWiring& wiring) {
  // Declared before the application, which is given it, so that it outlives it.
  Schedule schedule;
  std::unique_ptr<FaxApplication> app = FaxApplication::Create(station, schedule);
  if (!app) return kExitNoCard;
  app->wiring = wiring;
  LoadSettings();
  app->Run();
  const std::uint16_t saved = SaveSettings();
  app.reset();
  if (saved != 0)
    std::fprintf(stderr, "orvex: the settings could not be written to %s%s: %s\n",
                 ProgramDir.c_str(), kSettingsFileName, ResultText(saved).c_str());
  // A failed save is reported but does not change the exit code.
  return 0;
}

}  // namespace orvex
