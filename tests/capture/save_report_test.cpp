// The words for the pictures a command saved or could not save: the
// key-menu line right after a save (79 columns: a long name keeps its end,
// a "~" of a name is shown as it is), and the shell's lines afterwards.
#include "capture/result_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/tilde_text.h"

namespace orvex {
namespace {

PictureSave Save(std::string name, std::uint16_t result = 0, bool replaced = false) {
  PictureSave save;
  save.name = std::move(name);
  save.result = result;
  save.replaced = replaced;
  return save;
}

std::size_t Shown(const std::string& line) {
  std::size_t length = 0;
  for (const text::TildeRun& run : text::TildeRuns(line))
    length += run.text.size();
  return length;
}

TEST(SaveNoteLine, NamesTheFileAndTheReasonWithinTheLine) {
  struct Case {
    PictureSave save;
    const char* keys;
    std::string line;
  };
  const std::string deep = "/home/operator/weather/archive/2027/january/fifth/05011000.FIG";
  const std::vector<Case> cases = {
      {Save("/home/op/05011000.GIF"), "", "~Saved~ /home/op/05011000.GIF"},
      {Save("/home/op/CHART.FIG", 0, true), "",
       "~Saved~ /home/op/CHART.FIG, over the file of that name"},
      {Save("/mnt/ro/05011000.FIG", 5), "~S~ again",
       "~Not saved~ access denied (5): /mnt/ro/05011000.FIG  ~S~ again"},
      {Save(deep, 101), "~S~ again, ~Esc~ Abort",
       "~Not saved~ disk full (101): ...27/january/fifth/05011000.FIG  ~S~ again, ~Esc~ "
       "Abort"},
      {Save("/home/op/~tmp/05011000.FIG"), "", "~Saved~ /home/op/~~tmp/05011000.FIG"},
  };
  for (const Case& c : cases) {
    const std::string line = SaveNoteLine(c.save, c.keys);
    EXPECT_EQ(line, c.line) << c.save.name;
    EXPECT_LE(Shown(line), kKeyMenuColumns) << line;
  }
}

TEST(SavedPicturesText, OneLineForEachPictureSavedAndWhereItWentInstead) {
  const std::vector<PictureSave> saves = {
      Save("/srv/fax/05011000.FIG"),
      // Refused, then saved under the same name once mended: just saved.
      Save("/srv/fax/05011000_2.FIG", 101),
      Save("/srv/fax/05011000_2.FIG"),
      // Refused here, saved in the station directory.
      Save("/mnt/ro/05011001.FIG", 5),
      Save("/root/.config/orvex/05011001.FIG"),
      Save("/srv/fax/chart.GIF", 0, true),
  };
  EXPECT_EQ(SavedPicturesText(saves),
            "Saved /srv/fax/05011000.FIG.\n"
            "Saved /srv/fax/05011000_2.FIG.\n"
            "Not saved as /mnt/ro/05011001.FIG (access denied (5)), but as "
            "/root/.config/orvex/05011001.FIG.\n"
            "Saved /srv/fax/chart.GIF, over the file of that name.");
  EXPECT_EQ(SavedPicturesText({Save("/mnt/ro/x.FIG", 5)}), "");
}

TEST(FailedSavesText, TheFailuresSinceTheLastSaveEachOnce) {
  const std::vector<PictureSave> saves = {
      Save("/srv/fax/old.FIG", 5),
      Save("/srv/fax/05011000.FIG"),
      Save("/mnt/ro/05011001.FIG", 5),
      Save("/mnt/ro/05011001.FIG", 5),
      Save("/root/.config/orvex/05011001.FIG", 101),
  };
  EXPECT_EQ(FailedSavesText(saves),
            "/mnt/ro/05011001.FIG: access denied (5)\n"
            "/root/.config/orvex/05011001.FIG: disk full (101)");
  EXPECT_EQ(FailedSavesText({Save("/srv/fax/05011000.FIG")}), "");
}

}  // namespace
}  // namespace orvex
