/*
 * Pins down the archive's naming rules on strings alone, without touching a file. A time and a
 * label make a stem, the extension tells the kind of file, and StemOf leads from any of the three
 * kinds back to the stem they share.
 */
#include "archive/picture_names.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::archive {
namespace {

using namespace std::chrono_literals;

TEST(PictureNamesTest, StemIsTheTimeAndTheLabelAsAFileNameTakesIt) {
  const UtcSeconds start =
      std::chrono::sys_days{std::chrono::year{2025} / 10 / 25} + 7h + 48min + 4s;
  EXPECT_EQ(PictureStem(start, ""), "074804Z");
  EXPECT_EQ(PictureStem(start, "DWD"), "074804Z_DWD");
  // Space, slash and underscore each become a hyphen, which keeps the underscore free to set off
  // the label and a suffix such as _2.
  EXPECT_EQ(PictureStem(start, "Pinneberg 7880/kHz_x"), "074804Z_Pinneberg-7880-kHz-x");
  EXPECT_EQ(FileLabel("../../etc"), "------etc");
  EXPECT_EQ(FileLabel(std::string(60, 'a')).size(), 40u);
}

TEST(PictureNamesTest, KnowsTheShapesOfTheArchivesNames) {
  struct Case {
    const char* name;
    bool picture, record, full;
  };
  const Case cases[] = {
      {"074804Z.png", true, false, false},
      {"074804Z_DWD.FIG", true, false, false},
      {"074804Z_DWD_2.tif", true, false, false},
      {"074804Z_DWD.gif", true, false, false},
      {"074804Z_DWD.json", false, true, false},
      {"074804Z_DWD.full.png", false, false, true},
      {"074804Z_DWD.jpg", false, false, false},
      {"74804Z_DWD.png", false, false, false},
      {"074804_DWD.png", false, false, false},
      {"074804Z_D.WD.png", false, false, false},
      {"074804Z_../x.png", false, false, false},
      {"074804Z/..png", false, false, false},
      {".074804Z.png.Xy12ab", false, false, false},
      {"latest.json", false, false, false},
      {"..", false, false, false},
  };
  // Each name goes through all the checks, so one accepted as two kinds fails as well.
  for (const Case& c : cases) {
    EXPECT_EQ(IsPictureName(c.name), c.picture) << c.name;
    EXPECT_EQ(IsRecordName(c.name), c.record) << c.name;
    EXPECT_EQ(IsFullPictureName(c.name), c.full) << c.name;
    EXPECT_EQ(IsArchiveFileName(c.name), c.picture || c.record || c.full) << c.name;
  }
  // The length of 12 (7 + 1 + 4) keeps the zero byte in the string; without it the name would end
  // after 074804Z.
  EXPECT_FALSE(IsPictureName(std::string("074804Z\0.png", 12)));
  EXPECT_TRUE(IsDayName("2025-10-25"));
  for (const char* day : {"2025-10-2", "2025_10_25", "..", "2025-10-25/", "20251025"})
    EXPECT_FALSE(IsDayName(day)) << day;
}

TEST(PictureNamesTest, StemOfEachKindOfName) {
  EXPECT_EQ(StemOf("074804Z_DWD.png"), "074804Z_DWD");
  EXPECT_EQ(StemOf("074804Z_DWD.json"), "074804Z_DWD");
  EXPECT_EQ(StemOf("074804Z_DWD.full.png"), "074804Z_DWD");
  // A name of no known kind comes back whole, extension included.
  EXPECT_EQ(StemOf("notes.txt"), "notes.txt");
}

}  // namespace
}  // namespace orvex::archive
