// What the live auto keeps between runs: the receiver's auto choice and a
// clock per wiring, in auto.ini beside orvex.ini.
#include "decode/auto_memory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"

namespace orvex {
namespace {

TEST(AutoMemoryTest, FormatsAndParsesBackTheChoiceAndTheClocks) {
  AutoMemory memory;
  memory.receiver_auto = true;
  memory.Remember("audio", 1193290);
  memory.Remember("file:/rec/fax one.wav", 1193100);
  memory.Remember("audio", 1193301);  // the newest clock of a wiring wins
  EXPECT_EQ(memory.ClockFor("audio"), 1193301);
  EXPECT_EQ(memory.ClockFor("serial:/dev/ttyS0"), std::nullopt);
  const std::string text = FormatAutoMemory(memory);
  EXPECT_NE(text.find("clock = 1193301 audio\n"), std::string::npos) << text;
  EXPECT_EQ(ParseAutoMemory(text), memory);
}

TEST(AutoMemoryTest, LinesItDoesNotKnowAreLeftOut) {
  const AutoMemory memory = ParseAutoMemory(
      "[receiver]\nauto = yes\ncolour = red\n"
      "[clocks]\n"
      "clock = 1193290 audio\n"
      "clock = 900000 too-slow\n"      // outside the hardware dialog's range
      "clock = fast audio:USB\n"       // not a number
      "clock = 1193000\n"              // no wiring
      "speed = 1193000 audio:other\n"  // another key
      "[other]\nclock = 1193111 elsewhere\n");
  EXPECT_TRUE(memory.receiver_auto);
  ASSERT_EQ(memory.clocks.size(), 1u);
  EXPECT_EQ(memory.ClockFor("audio"), 1193290);
  EXPECT_FALSE(ParseAutoMemory("[receiver]\nauto = off\n").receiver_auto);
}

TEST(AutoMemoryTest, AWiringsClockIsKeptUnderTheSourceWithoutItsInterface) {
  receiver::SourceSpec spec;
  ASSERT_TRUE(receiver::ParseSourceSpec("audio:USB Audio,interface=fm", spec));
  EXPECT_EQ(ClockKey(spec), "audio:USB Audio");
  ASSERT_TRUE(receiver::ParseSourceSpec("transmitter,ppm=30,interface=squarer", spec));
  EXPECT_EQ(ClockKey(spec), "transmitter,ppm=30");
}

TEST(AutoMemoryTest, TheFileInTheStationDirectory) {
  test_env::TempDir home;
  const std::string dir = home / "station/";
  AutoMemory memory;
  const Status none = LoadAutoMemory(dir, memory);  // none yet
  ASSERT_TRUE(none) << none.text;
  EXPECT_EQ(memory, AutoMemory{});
  memory.receiver_auto = true;
  memory.Remember("file:FAX.wav", 1193203);
  ASSERT_EQ(SaveAutoMemory(dir, memory), 0);  // the directory made
  AutoMemory loaded;
  const Status read = LoadAutoMemory(dir, loaded);
  ASSERT_TRUE(read) << read.text;
  EXPECT_EQ(loaded, memory);
  // A directory where the file should be cannot be replaced.
  std::filesystem::remove(dir + "auto.ini");
  std::filesystem::create_directory(dir + "auto.ini");
  EXPECT_NE(SaveAutoMemory(dir, memory), 0);
}

}  // namespace
}  // namespace orvex
