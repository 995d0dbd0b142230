// The station's ini files: sections, keys and values as every part reads
// them.
#include "platform/dos/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvex::dos {
namespace {

TEST(IniFile, EntriesKeepTheirSectionLineAndTrimmedValue) {
  const IniText ini = ParseIni(
      "# a comment\n"
      "; another\n"
      "\n"
      "  top = 1  \r\n"
      "[ LPT1 ]\n"
      "target = \"file:/tmp/print out.prn\"\n"
      "[ports\n"  // an unclosed name still opens its section
      "com1=\n");
  ASSERT_EQ(ini.entries.size(), 3u);
  // Zero means that no line was bad; the unclosed heading is not counted as one.
  EXPECT_EQ(ini.bad_line, 0);
  EXPECT_EQ(ini.entries[0].line, 4);
  EXPECT_EQ(ini.entries[0].section, "");
  EXPECT_EQ(ini.entries[0].key, "top");
  EXPECT_EQ(ini.entries[0].value, "1");
  EXPECT_EQ(ini.entries[1].section, "LPT1");
  EXPECT_EQ(ini.entries[1].value, "file:/tmp/print out.prn");
  EXPECT_EQ(ini.entries[2].section, "ports");
  EXPECT_EQ(ini.entries[2].value, "");
}

TEST(IniFile, ASectionIsFoundWhateverItsCase) {
  const IniText ini = ParseIni("a=1\n[Lpt1]\nb=2\n[other]\nc=3\n[LPT1]\nd=4\n");
  // Both spellings of the heading are one section, and its entries come in file order although
  // [other] stands between them.
  const std::vector<const IniEntry*> lpt1 = ini.Section("lpt1");
  ASSERT_EQ(lpt1.size(), 2u);
  EXPECT_EQ(lpt1[0]->key, "b");
  EXPECT_EQ(lpt1[1]->key, "d");
  ASSERT_EQ(ini.Section("").size(), 1u);
  EXPECT_TRUE(ini.Section("none").empty());
  EXPECT_TRUE(SameIniName("COM1", "com1"));
  // The whole name has to match, not only a common beginning.
  EXPECT_FALSE(SameIniName("com1", "com12"));
}

TEST(IniFile, TheFirstLineThatIsNoEntryIsNamed) {
  const IniText ini = ParseIni("a=1\nno equals here\nb=2\nnor here\n");
  EXPECT_EQ(ini.bad_line, 2);
  EXPECT_EQ(ini.entries.size(), 2u);  // the good lines are still read
}

TEST(IniFile, AMissingFileIsAnEmptyOne) {
  // Filled beforehand to show that reading a missing file empties the result instead of keeping
  // old entries. A missing file counts as success, so a Status that tests true means no error.
  IniText ini = ParseIni("stale=1\n");
  Status error = ReadIniFile("/no/such/dir/orvex.ini", ini);
  EXPECT_TRUE(error) << error.text;
  EXPECT_TRUE(ini.entries.empty());

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "orvex-ini-file-test.ini";
  std::ofstream(path) << "[ports]\ncom2 = none\n";
  error = ReadIniFile(path.string(), ini);
  ASSERT_TRUE(error) << error.text;
  ASSERT_EQ(ini.Section("PORTS").size(), 1u);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace orvex::dos
