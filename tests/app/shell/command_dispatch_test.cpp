// The picture commands from the shell: each entry point runs, the whole
// screen is drawn again, and its result is told in an error box by its
// command's table.
#include "app/shell/command_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/command_numbers.h"
#include "app/shell/picture_command_runner.h"
#include "app/station/station_printer.h"
#include "capture/receiver_commands.h"
#include "capture/result_text.h"
#include "capture/text_interface.h"
#include "files/image_load_save.h"
#include "platform/pc/scan_codes.h"
#include "screen/display_driver.h"
#include "screen/hard_copy_hook.h"
#include "screen/screen_state.h"
#include "shell_fixture.h"

namespace orvex::test {
namespace {

// Checks the way from a picture command's result code to the box the operator reads: the code is
// looked up in the table of its command, and the text appears once the text screen is back. The
// first test calls the lookup directly; the others queue keys, probes and commands, and nothing of
// that script happens until RunApp plays it in order. Each script therefore ends with Alt+X, and
// values set by queued lambdas are read only after RunApp. Wiring and printer are set up before it
// as well.
constexpr std::string_view kIoText = "File I/O problem, in graphics environment.";
constexpr std::string_view kTooSmallText = "Image too small to save.";
constexpr std::string_view kTimeOutText = "Time out reading radio signal.";
constexpr std::string_view kInternalText = "Internal error, please report this error.";
constexpr std::string_view kExtensionText = "File extension not FIG, GIF or TIF.";

struct ResultCase {
  std::uint16_t code;
  std::string_view receiver;   // capture, calibration, free show
  std::string_view show;       // show image
  std::string_view scheduled;  // the schedule's capture
};

TEST(ResultMessage, EachCommandKindHasItsTable) {
  // The rows 1, 101 and 255 against 256 pin the range of file errors, which reads the same in each
  // table. Above it the tables differ: 1024 has its own text only for showing an image, and 1028
  // only for the receiver and the schedule. A code that a table does not know, such as 1025 or
  // 0xFFFF, falls to the internal error, while 0 gives an empty text.
  const std::vector<ResultCase> cases = {
      {0, "", "", ""},
      {1, kIoText, kIoText, kIoText},
      {101, kIoText, kIoText, kIoText},
      {255, kIoText, kIoText, kIoText},
      {256, kInternalText, kInternalText, kInternalText},
      {1024, kInternalText, kExtensionText, kInternalText},
      {1025, kInternalText, kInternalText, kInternalText},
      {1026, kTooSmallText, kTooSmallText, kTooSmallText},
      {1028, kTimeOutText, kInternalText, kTimeOutText},
      {0xFFFF, kInternalText, kInternalText, kInternalText},
  };
  for (const ResultCase& c : cases) {
    EXPECT_EQ(ResultMessage(ResultTable::kReceiverCommand, c.code), c.receiver) << c.code;
    EXPECT_EQ(ResultMessage(ResultTable::kShowImage, c.code), c.show) << c.code;
    EXPECT_EQ(ResultMessage(ResultTable::kScheduledCapture, c.code), c.scheduled) << c.code;
  }
}

class CommandDispatchTest : public ShellTest {
 protected:
  // The error box's text row, once it shows.
  void ExpectBox(std::string_view text) {
    // The text is copied into the probe because the probe runs later, in RunApp; a caller may pass
    // a temporary string that is gone by then.
    term.Then([&, text = std::string(text)] {
      EXPECT_TRUE(ScreenHas(" Error ")) << ScreenText();
      EXPECT_NE(DialogText().find(text), std::string::npos) << ScreenText();
    });
  }
};

TEST_F(CommandDispatchTest, ReceiverCommandsWithoutASignalTimeOutAndTouchNothing) {
  for (const tv::Command command : {cmCapture, cmCalibration, cmFreeShow}) {
    // The command is captured by value, as the loop variable no longer exists when the probe runs.
    // Posting the event from inside the script puts it into an application that is already
    // running.
    term.Then([&, command] { app().PutEvent(tv::Event::CommandEvent(command)); });
    term.Idle(1);
    ExpectBox(kTimeOutText);
    term.Key(tv::kbEnter);
    // The box has to be closed before the next command is posted, or the next ExpectBox could be
    // satisfied by the old one.
    term.Then([&] { EXPECT_FALSE(ScreenHas(" Error ")); });
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
  // The interface check failed before graphics: the text interface stayed.
  EXPECT_EQ(TextInterfaceSuspensions(), 0u);
}

TEST_F(CommandDispatchTest, F4CapturesFromTheTransmitterAndATooSmallPictureIsTold) {
  wiring.com1 = receiver::SourceSpec{receiver::SourceKind::kTransmitter, {}, 0};
  // In graphics, a second apart: Enter skips the start tone, Enter ends the
  // capture a few lines in, "S" in the pan menu saves the short picture.
  const pc::MachineTime start = station.machine().Now();
  // These keys go to the station's keyboard at machine times, not into the terminal's script,
  // because the terminal is not read while graphics are up. The order matters: start tone, end of
  // capture, then the menu.
  station.TypeKeyAt(start + 1 * pc::kNanosPerSecond, pc::keys::kEnter);
  station.TypeKeyAt(start + 2 * pc::kNanosPerSecond, pc::keys::kEnter);
  station.TypeKeyAt(start + 3 * pc::kNanosPerSecond, pc::keys::kS);
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbF4);
  ExpectBox(kTooSmallText);
  term.Then([&] {
    // Drawn again after graphics: the bar, the status line, the clock.
    EXPECT_EQ(Row(0).substr(0, 34), "  \xF0  File  Image  Program  Options");
    // The clock stands at the right end of the status row: column 57 plus 23 cells reaches the
    // 80th.
    EXPECT_NE(term.Text(57, kStatusRow, 23).find("Jan 2027"), std::string::npos);
    EXPECT_TRUE(term.video_on());
    SaveScreen("shell_capture_too_small");
  });
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
  // One suspension shows that this command did enter graphics, and the two zero counts below that
  // the text terminal was left alone meanwhile.
  EXPECT_EQ(TextInterfaceSuspensions(), 1u);
  EXPECT_EQ(term.writes_while_stopped(), 0);
  EXPECT_EQ(term.reads_while_stopped(), 0);
  // The source is connected only while the command runs.
  EXPECT_FALSE(station.station().source(1).connected());
}

TEST_F(CommandDispatchTest, ShowingAFileOfAnotherKindSaysItsExtensionIsNotAPictures) {
  std::uint16_t result = 0;
  RunAsCommand([&] {
    result = RunGraphicsCommand(app(), ResultTable::kShowImage,
                                [] { return ShowImageFile("chart.bmp"); });
  });
  ExpectBox(kExtensionText);
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  // The runner hands the command's code back to its caller as well as showing it. No suspension is
  // counted, so the extension was refused before graphics began.
  EXPECT_EQ(result, kStatusUnknownExtension);
  EXPECT_EQ(TextInterfaceSuspensions(), 0u);
}

TEST_F(CommandDispatchTest, AHardCopyThePrinterRefusedIsSaidOnceTheTextScreenIsBack) {
  StartPrinter(dos::PrinterWiring{});  // LPT1 leads nowhere: a printer off line
  bool printer_error = false;
  RunAsCommand([&] {
    RunGraphicsCommand(app(), ResultTable::kShowImage, [&] {
      OpenScreenImage();
      printer_error = CallHardCopy(ImageTop, 100, false, true);
      CloseScreenImage();
      // The command itself reports success, so the box expected below can come only from the
      // printer's failure, which is kept until the text screen returns.
      return std::uint16_t{0};
    });
  });
  term.Then([&] { SaveScreen("shell_printer_failed"); });
  ExpectBox("The printer on LPT1 failed: no printer is connected to LPT1.");
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_TRUE(printer_error);
  EXPECT_EQ(TakePrinterFailure(), "");  // said once
}

TEST_F(CommandDispatchTest, APictureCommandTellsWhatItSavedWhereAndWhatItCouldNot) {
  // A command that saves two pictures of the same minute, then one that
  // cannot make its file.
  const auto save = [&](const std::string& name) {
    EXPECT_EQ(station.station().OpenGraphics(), 0);
    // Blocks of 40 by 8 pixels cycle through the values 0 to 15: at x = 600, y = 80 it is (15 +
    // 10) % 16 = 9.
    station.FillPage([](int x, int y) { return (x / 40 + y / 8) % 16; });
    ImageLines = 40;
    // The code is held while graphics are closed, so a failed save leaves the text screen restored
    // too.
    const std::uint16_t result = SaveFigImage(name, 0, CurrentPalette);
    station.station().CloseGraphics();
    return result;
  };
  const std::string home_dir = home.path() + "/";
  RunAsCommand([&] {
    RunGraphicsCommand(app(), ResultTable::kReceiverCommand, [&] {
      // This first code is dropped and only the second reaches the runner; the box still has to
      // name both files.
      save("");
      return save("");
    });
  });
  term.Then([&] {
    EXPECT_TRUE(ScreenHas(" Information ")) << ScreenText();
    // Both saves share one box, and the second file of the same minute gets "_2" before its
    // extension instead of replacing the first.
    EXPECT_NE(DialogText().find("Saved " + home_dir + "05010908.FIG. Saved " + home_dir +
                                "05010908_2.FIG."),
              std::string::npos)
        << ScreenText();
    SaveScreen("shell_pictures_saved");
  });
  term.Key(tv::kbEnter);
  RunAsCommand([&] {
    RunGraphicsCommand(app(), ResultTable::kReceiverCommand,
                       [&] { return save(home_dir + "missing/chart"); });
  });
  // The table's text comes first, then the file that failed, with the extension the save added and
  // the reason with its number.
  ExpectBox(std::string(kIoText) + " " + home_dir + "missing/chart.FIG: path not found (3)");
  term.Then([&] { SaveScreen("shell_picture_not_saved"); });
  term.Key(tv::kbEnter);
  // The failed command must not bring back the list of files saved by the one before it.
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Information ")) << ScreenText(); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(CommandDispatchTest, ResultsAreReportedByTheirCommandsTables) {
  struct Reported {
    ResultTable table;
    std::uint16_t code;
    std::string_view text;
  };
  // ReportResult is called without a graphics command around it. The no-signal code appears twice
  // to show that the table decides: an internal error for showing an image, a time-out for the
  // schedule.
  const std::vector<Reported> reported = {
      {ResultTable::kReceiverCommand, kStatusImageTooSmall, kTooSmallText},
      {ResultTable::kShowImage, kStatusUnknownExtension, kExtensionText},
      {ResultTable::kShowImage, kStatusNoSignal, kInternalText},
      {ResultTable::kScheduledCapture, 101, kIoText},
      {ResultTable::kScheduledCapture, kStatusImageTooSmall, kTooSmallText},
      {ResultTable::kScheduledCapture, kStatusNoSignal, kTimeOutText},
  };
  for (const Reported& r : reported) {
    RunAsCommand([&, r] { ReportResult(r.table, r.code); });
    ExpectBox(r.text);
    term.Key(tv::kbEnter);
  }
  // Nothing for success.
  RunAsCommand([&] { ReportResult(ResultTable::kReceiverCommand, 0); });
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Error ")); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(CommandDispatchTest, ASourceThatCannotBeOpenedSaysSoAndThePortHasNothing) {
  wiring.com1 = receiver::SourceSpec{receiver::SourceKind::kAudioFile, home / "missing.wav", 0};
  term.Key(tv::kbF4);
  // Two boxes follow one key press: first the port whose source did not open, then the time-out of
  // the command, which still runs with nothing connected. Each needs its own Enter.
  ExpectBox("COM1:");
  term.Key(tv::kbEnter);
  ExpectBox(kTimeOutText);
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

}  // namespace
}  // namespace orvex::test
