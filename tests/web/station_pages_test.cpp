/*
 * Checks the HTML text of the station's pages by calling the page functions directly, with no
 * server between. A test puts pictures into a temporary directory, takes a snapshot through
 * Archive(), hands it or one of its entries to FrontPage or PicturePage, and searches the returned
 * string for exact fragments. The puts come before Archive(), since the page is built from that
 * snapshot. A change of markup, attribute order or escaping in the pages must be repeated here.
 */
#include "web/station_pages.h"

#include <gtest/gtest.h>

#include "archive/sample_archive.h"
#include "support/scoped_env.h"
#include "web/archive_index.h"
#include "web/html_text.h"

namespace orvex::web {
namespace {

// Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class StationPagesTest : public ::testing::Test {
 protected:
  std::shared_ptr<const ArchiveSnapshot> Archive() { return index.Current(); }

  // Must stay above index, whose initializer takes dir.path(): members are built in the order they
  // are declared.
  test_env::TempDir dir;
  ArchiveIndex index{dir.path()};
};

TEST_F(StationPagesTest, FrontPageShowsTheNewestLargeAndTheOthersInTheGallery) {
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T07:48:04Z", "DWD"));
  // Stored as .fig, yet the page is expected to show it under a .png address: the picture address
  // does not follow the stored extension.
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-25T09:12:30Z", "NMF"), "fig", ".fig");
  test::PutPicture(dir.path(), test::SampleRecord("2025-10-24T18:00:00Z", "DWD"));
  const std::string page = FrontPage(*Archive(), {}, std::nullopt);
  EXPECT_NE(page.find("<img id=\"newest-picture\" src=\"/pictures/2025-10-25/091230Z_NMF.png\""),
            std::string::npos);
  EXPECT_NE(page.find("data-newest=\"2025-10-25/091230Z_NMF\""), std::string::npos);
  EXPECT_NE(page.find("<h2>Newest: 2025-10-25 0912Z NMF, 120 lpm, IOC 576</h2>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th>Stopped by</th><td>stop tone</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("<tr><th>Quality</th><td>90%</td></tr>"), std::string::npos);
  // The gallery: the two others, newest first; not the newest again.
  const std::size_t first = page.find("/thumbs/2025-10-25/074804Z_DWD.png");
  const std::size_t second = page.find("/thumbs/2025-10-24/180000Z_DWD.png");
  EXPECT_NE(first, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(page.find("/thumbs/2025-10-25/091230Z_NMF.png"), std::string::npos);
  EXPECT_NE(page.find("<option value=\"2025-10-24\">2025-10-24</option>"), std::string::npos);
  EXPECT_NE(page.find("<option value=\"NMF\">NMF</option>"), std::string::npos);
  EXPECT_NE(page.find("page 1 of 1"), std::string::npos);
  // With nullopt as the last argument there is no reception to show, so the live element is left
  // out.
  EXPECT_EQ(page.find("id=\"live\""), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos) << "nothing from elsewhere";
}

TEST_F(StationPagesTest, GalleryPagesKeepTheirFilter) {
  for (int i = 0; i < 120; ++i) {
    char start[32];
    // One picture a minute, so i = 119 starts at 01:59. Odd numbers get "Two words", so that label
    // also has the newest picture of all.
    std::snprintf(start, sizeof start, "2025-10-25T%02d:%02d:00Z", i / 60, i % 60);
    test::PutPicture(dir.path(), test::SampleRecord(start, i % 2 ? "Two words" : "DWD"));
  }
  GalleryFilter filter;
  filter.label = "Two words";
  filter.page = 1;
  std::string page = FrontPage(*Archive(), filter, std::nullopt);
  // A gallery page holds 50; the 59 entries left to it split into 50 and 9.
  EXPECT_EQ(Count(page, "<li>"), 50u);
  EXPECT_NE(page.find("<option value=\"Two words\" selected>"), std::string::npos);
  // The label is percent-encoded for the address, and the & between the parameters is then escaped
  // for the HTML attribute.
  EXPECT_NE(page.find("href=\"/?label=Two%20words&amp;page=2\">older &raquo;</a>"),
            std::string::npos);
  EXPECT_EQ(page.find("newer"), std::string::npos);
  filter.page = 2;
  page = FrontPage(*Archive(), filter, std::nullopt);
  // 60 pictures of the label, the newest of all (of that label) shown large.
  EXPECT_EQ(Count(page, "<li>"), 9u);
  EXPECT_NE(page.find("page 2 of 2"), std::string::npos);
  EXPECT_NE(page.find("href=\"/?label=Two%20words&amp;page=1\">&laquo; newer</a>"),
            std::string::npos);
}

TEST_F(StationPagesTest, WordsFromARecordAreShownAsWords) {
  archive::PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "<script>x</script>");
  record.source = "\"quoted\" & 'single'.wav";
  test::PutPicture(dir.path(), record);
  const std::string page = FrontPage(*Archive(), {}, std::nullopt);
  // The x after the tag tells the label from a script element of the page itself.
  EXPECT_EQ(page.find("<script>x"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("&quot;quoted&quot; &amp; &#39;single&#39;.wav"), std::string::npos);
  // Works on bytes: é is two bytes in UTF-8 and gives %C3%A9. The slash is encoded as well, so
  // this suits a single value, not a whole path.
  EXPECT_EQ(UrlEncode("a b/&?=é"), "a%20b%2F%26%3F%3D%C3%A9");
}

TEST_F(StationPagesTest, PicturePageShowsThePictureAtFullSizeWithItsRecordAndFiles) {
  archive::PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  // A bare file name without its day; the link below has the day put before it. PutPicture is not
  // given this file's bytes, so the test writes the file itself.
  record.full = "074804Z_DWD.full.png";
  test::PutPicture(dir.path(), record, "fig", ".fig");
  test::WriteFile(dir / "2025-10-25/074804Z_DWD.full.png", "full");
  const auto snapshot = Archive();
  const std::string page = PicturePage(snapshot->entries.front());
  EXPECT_NE(page.find("<img class=\"full\" src=\"/pictures/2025-10-25/074804Z_DWD.png\""),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"/pictures/2025-10-25/074804Z_DWD.fig\">FIG</a>"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"/pictures/2025-10-25/074804Z_DWD.json\">record</a>"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"/pictures/2025-10-25/074804Z_DWD.full.png\">full resolution</a>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th>Start</th><td>2025-10-25 07:48:04 UTC</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th>Black, white</th><td>1500.0 Hz, 2300.0 Hz</td></tr>"),
            std::string::npos);
}

TEST_F(StationPagesTest, AnEmptyArchiveSaysSo) {
  const std::string page = FrontPage(*Archive(), {}, std::nullopt);
  EXPECT_NE(page.find("No pictures in the archive yet."), std::string::npos);
  EXPECT_NE(page.find("No other pictures here."), std::string::npos);
}

TEST(ReceptionTextTest, SaysWhatTheReceptionDoes) {
  ReceptionStatus status;
  EXPECT_EQ(ReceptionText(status), "Waiting for a transmission");
  status.state = ReceptionState::kStartTone;
  EXPECT_EQ(ReceptionText(status), "Start tone");
  status.state = ReceptionState::kPhasing;
  EXPECT_EQ(ReceptionText(status), "Phasing");
  status.state = ReceptionState::kReceiving;
  status.line = 312;
  EXPECT_EQ(ReceptionText(status), "Receiving line 312");
  // line is still 312 here, and the text must leave it out in favour of the saved path.
  status.state = ReceptionState::kSaved;
  status.last_saved = "2025-10-25/074804Z.png";
  EXPECT_EQ(ReceptionText(status), "Saved 2025-10-25/074804Z.png");
}

}  // namespace
}  // namespace orvex::web
