/*
 * Checks how the wiring of the two ports is built up from defaults, ini text, a file and
 * command-line words. The parsers change a StationWiring in place, so a port that is not named
 * keeps what it had. Success or failure comes back as a Status, assigned inside the assertion so
 * that its text can be printed when the check fails. The command-line tests go through RunArgs,
 * which hands the words to TakeWiringArgument one after another.
 */
#include "platform/receiver/wiring/station_wiring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace orvex::receiver {
namespace {

TEST(StationWiringTest, DefaultsAreTheTransmitterAndTheSoundCard) {
  const StationWiring wiring;
  EXPECT_EQ(wiring.com1, (SourceSpec{SourceKind::kTransmitter, "", 0}));
  EXPECT_EQ(wiring.com2, (SourceSpec{SourceKind::kSoundCard, "", 0}));
  // Addresses are compared because WiredSource must refer to the wiring's own member, not to an
  // equal copy.
  EXPECT_EQ(&WiredSource(wiring, 1), &wiring.com1);
  EXPECT_EQ(&WiredSource(wiring, 2), &wiring.com2);
  EXPECT_EQ(&WiredSource(wiring, 0), &wiring.com1);  // as the receiver: anything but 2 is COM1
}

TEST(StationWiringTest, IniTextSetsThePorts) {
  StationWiring wiring;
  Status error;
  // Blanks around key and value, the carriage return and the quotes are dropped, and the key's
  // case does not matter: the COM1 line gives the path /rec/gya.wav. The blank inside "USB Audio"
  // stays.
  ASSERT_TRUE((error = ParseWiringText("# the station's wiring\n"
                                       "; also a comment\n"
                                       "[ports]\n"
                                       "\n"
                                       "  COM1 = file:/rec/gya.wav  \r\n"
                                       "com2=\"audio:USB Audio\"\n"
                                       "lpt1=/dev/usb/lp0\n",  // another part's key
                                       wiring)))
      << error.text;
  EXPECT_EQ(wiring.com1, (SourceSpec{SourceKind::kAudioFile, "/rec/gya.wav", 0}));
  EXPECT_EQ(wiring.com2, (SourceSpec{SourceKind::kSoundCard, "USB Audio", 0}));
}

TEST(StationWiringTest, BadLinesAreNamedAndGoodOnesStillApply) {
  StationWiring wiring;
  Status error;
  EXPECT_FALSE((error = ParseWiringText("com1=none\n"
                                        "com2=raw:-\n"
                                        "this line has no equals sign\n",
                                        wiring)));
  EXPECT_NE(error.text.find("orvex.ini line 2"), std::string::npos) << error.text;
  EXPECT_NE(error.text.find("com2"), std::string::npos) << error.text;
  EXPECT_EQ(wiring.com1.kind, SourceKind::kNone);
  EXPECT_EQ(wiring.com2.kind, SourceKind::kSoundCard);  // the bad value left it alone

  error = {};
  EXPECT_FALSE((error = ParseWiringText("junk\n", wiring)));
  EXPECT_NE(error.text.find("line 1"), std::string::npos) << error.text;
}

TEST(StationWiringTest, OtherSectionsBelongToOtherParts) {
  StationWiring wiring;
  Status error;
  // Keys before the first header count as the ports' own. Under [lpt1] the com1 value is not
  // parsed, or it would fail the call; [PORTS], in either case, makes com1 count again.
  ASSERT_TRUE((error = ParseWiringText("com2=none\n"
                                       "[lpt1]\n"
                                       "com1=not a source\n"  // not the ports' key here
                                       "[PORTS]\n"
                                       "com1=none\n",
                                       wiring)))
      << error.text;
  EXPECT_EQ(wiring.com1.kind, SourceKind::kNone);
  EXPECT_EQ(wiring.com2.kind, SourceKind::kNone);
}

TEST(StationWiringTest, MissingFileKeepsTheWiring) {
  StationWiring wiring;
  Status error;
  // A file that does not exist is a success that changes nothing.
  EXPECT_TRUE((error = LoadWiringFile("/no/such/dir/orvex.ini", wiring))) << error.text;
  EXPECT_EQ(wiring, StationWiring{});
}

TEST(StationWiringTest, LoadsAFile) {
  const std::filesystem::path dir = std::filesystem::path(ORVEX_TEST_OUTPUT_DIR) / "receiver";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "orvex.ini").string();
  // The unnamed stream is destroyed at the end of the statement, which closes the file before it
  // is loaded.
  std::ofstream(path) << "com2=serial:/dev/ttyS1\n";
  StationWiring wiring;
  Status error;
  ASSERT_TRUE((error = LoadWiringFile(path, wiring))) << error.text;
  EXPECT_EQ(wiring.com2, (SourceSpec{SourceKind::kSerial, "/dev/ttyS1", 0}));

  std::ofstream(path) << "com1=-\n";
  EXPECT_FALSE((error = LoadWiringFile(path, wiring)));
  // An error from a file names the path it was loaded from.
  EXPECT_NE(error.text.find(path), std::string::npos) << error.text;
}

// Runs the command-line words through TakeWiringArgument as the program's
// option loop would; returns the words that were not wiring options.
std::vector<std::string> RunArgs(std::vector<std::string> words, StationWiring& wiring,
                                 Status& error, bool& failed) {
  // These point into the strings of `words`, which must not be resized or changed while the
  // pointers are in use.
  std::vector<char*> args;
  for (std::string& w : words)
    args.push_back(w.data());
  std::vector<std::string> rest;
  failed = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // When the value is a word of its own, the call moves `i` onto it: "--com1" at 1 leaves `i` at
    // 2, and the loop goes on with "decode" at 3.
    switch (TakeWiringArgument(args, i, wiring, error)) {
      case WiringArgument::kNotWiring:
        rest.emplace_back(args[i]);
        break;
      case WiringArgument::kTaken:
        break;
      case WiringArgument::kError:
        failed = true;
        return rest;
    }
  }
  return rest;
}

TEST(StationWiringTest, CommandLineOptions) {
  StationWiring wiring;
  Status error;
  bool failed = false;
  // Both spellings are covered, the value as the next word and after "=". "--comfy" shares the
  // prefix "--com" but is handed back.
  const auto rest = RunArgs({"orvex", "--com1", "none", "decode", "--com2=-@24000", "--comfy"},
                            wiring, error, failed);
  EXPECT_FALSE(failed) << error.text;
  EXPECT_EQ(rest, (std::vector<std::string>{"orvex", "decode", "--comfy"}));
  EXPECT_EQ(wiring.com1.kind, SourceKind::kNone);
  EXPECT_EQ(wiring.com2, (SourceSpec{SourceKind::kRawPcm, "-", 24000}));
}

TEST(StationWiringTest, APortNamesItsInterface) {
  StationWiring wiring;
  Status error;
  ASSERT_TRUE((error = ParseWiringText("com1=file:/rec/noaa.wav,interface=am\n", wiring)))
      << error.text;
  EXPECT_EQ(wiring.com1,
            (SourceSpec{SourceKind::kAudioFile, "/rec/noaa.wav", 0, InterfaceKind::kAm}));
  bool failed = false;
  RunArgs({"orvex", "--com2", "audio,interface=fm"}, wiring, error, failed);
  EXPECT_FALSE(failed) << error.text;
  EXPECT_EQ(wiring.com2, (SourceSpec{SourceKind::kSoundCard, "", 0, InterfaceKind::kFm}));
  // A serial source does not accept an interface, so the whole line is refused.
  EXPECT_FALSE((error = ParseWiringText("com1=serial:/dev/ttyS0,interface=am\n", wiring)));
  EXPECT_NE(error.text.find("line 1"), std::string::npos) << error.text;
}

TEST(StationWiringTest, CommandLineErrors) {
  // In turn: no value word follows, the raw source lacks the "@" number that "-@24000" has, and
  // the value is empty.
  for (const auto& words : {std::vector<std::string>{"orvex", "--com1"},
                            std::vector<std::string>{"orvex", "--com2", "raw:x"},
                            std::vector<std::string>{"orvex", "--com1="}}) {
    SCOPED_TRACE(words.back());
    StationWiring wiring;
    // Fresh for each case, since text left by an earlier one would satisfy the check below.
    Status error;
    bool failed = false;
    RunArgs(words, wiring, error, failed);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(error.text.empty());
  }
}

}  // namespace
}  // namespace orvex::receiver
