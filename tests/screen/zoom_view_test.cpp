/*
 * Runs ZoomView against a headless station and judges it by the page it leaves, the start address,
 * the recorded hard copies and the key it returns. Keys are queued first, because ZoomView returns
 * only when it has finished; anything to be seen on the way is caught by idle hooks or by LookAt
 * at a set machine time. The fixture keeps a copy of the page as the zoom finds it, and the
 * expected enlargement is worked out from that copy.
 */
#include "screen/zoom_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "hard_copy_recorder.h"
#include "platform/pc/scan_codes.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "screen_checks.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

// The zoom block is the zoom's only allocation of its size; a test can make
// the heap refuse it.
namespace {
// A global flag that outlives a test, so it is set only round the one ZoomView call that needs it.
bool refuse_zoom_block = false;
// Has to equal the exact size the zoom asks for; with any other value the refusal below never
// takes effect.
constexpr std::size_t kZoomBlockBytes = 60800;
}  // namespace

// Replaces the nothrow form of new for the whole test program. Other requests are passed to the
// ordinary operator new, so the ordinary delete still matches, and its exception is turned into
// the null result that nothrow callers expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuse_zoom_block && size == kZoomBlockBytes) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace orvex {
namespace {

using test::HardCopyCall;
using test::HardCopyRecorder;
using test::HeadlessStation;
using test::LookAt;
using test::MenuRows;
using test::MenuRowsOf;
using test::ReadMenuRows;
namespace keys = pc::keys;

constexpr pc::MachineTime kSecond = pc::kNanosPerSecond;
// Compared pixel by pixel with what the zoom draws, so the wording must match exactly. A hex
// escape takes in every hex digit that follows it; here the tilde after each one ends it.
constexpr std::string_view kZoomMenu =
    "Zoom Menu : ~Esc~ Abort, ~\x12~ & ~\x1D~ Move box, ~CR~ End.";
constexpr std::string_view kEnlargedMenu = "Zoom x 2 : ~CR~ End, ~H~ard Copy.";

// The enlargement on a VGA: columns 19..618, rows 49..448.
constexpr int kEnlargedLeft = 19;
constexpr int kEnlargedTop = 49;

// page_ is the reference for the checks. An enlargement overwrites the page itself, so a test that
// runs the zoom twice must call FillPicture again in between.
class ZoomViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    FillPicture(test::Pattern);
  }
  void TearDown() override { CloseScreenImage(); }

  // The picture area from `colour`, the key-menu rows as the viewer leaves
  // them; the page as the zoom finds it.
  void FillPicture(const std::function<int(int, int)>& colour) {
    // The colour function is asked only for rows from ImageTop down, so a caller may subtract
    // ImageTop from y without going below zero.
    station_.FillPage([&](int x, int y) { return y < ImageTop ? 0 : colour(x, y); });
    SetDisplayOrigin(ImageLeft, ImageTop);
    SetSplitLine(SplitLine);
    DrawKeyMenu(0, 0, "View Menu");
    page_ = Page();
  }
  // Row after row, 640 pixels each, so pixel (x, y) is at index y * 640 + x.
  std::vector<int> Page() const {
    std::vector<int> page;
    for (int y = 0; y < test::kPageHeight; ++y)
      for (int x = 0; x < test::kPageWidth; ++x)
        page.push_back(station_.PagePixel(x, y));
    return page;
  }
  int Original(int x, int y) const {
    return page_[static_cast<std::size_t>(y * test::kPageWidth + x)];
  }
  // Whether the page shows the 300 x 200 area from (box_x, box_y) of the
  // original page as 2 x 2 blocks, and colour 0 around it.
  ::testing::AssertionResult ShowsEnlargementOf(int box_x, int box_y) const {
    for (int y = ImageTop; y < test::kPageHeight; ++y) {
      for (int x = 0; x < test::kPageWidth; ++x) {
        const bool inside = x >= kEnlargedLeft && x < kEnlargedLeft + 600 && y >= kEnlargedTop &&
                            y < kEnlargedTop + 400;
        // Halving the distance from the corner gives two neighbouring columns and rows the same
        // source pixel. With the box at (170, 200), page columns 19 and 20 both expect column 170,
        // and page pixel (21, 51) expects (171, 201).
        const int expected =
            inside ? Original(box_x + (x - kEnlargedLeft) / 2, box_y + (y - kEnlargedTop) / 2) : 0;
        if (station_.PagePixel(x, y) != expected) {
          return ::testing::AssertionFailure() << "page pixel (" << x << ", " << y << ") is "
                                               << station_.PagePixel(x, y) << ", not " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Leaves out the rows above ImageTop, since the zoom draws its own menu there.
  bool PictureUnchanged() const {
    const std::vector<int> now = Page();
    return std::equal(now.begin() + ImageTop * test::kPageWidth, now.end(),
                      page_.begin() + ImageTop * test::kPageWidth);
  }
  // Only queues the keys; they are handled once ZoomView runs.
  void Press(pc::PcKey key, int times) {
    for (int i = 0; i < times; ++i)
      station_.TypeKey(key);
  }

  HeadlessStation station_;
  std::vector<int> page_;
};

TEST_F(ZoomViewTest, EnterEnlargesTheBoxAt170By200IntoTwoByTwoBlocks) {
  const MenuRows enlarged_menu = MenuRowsOf(station_, kEnlargedMenu);
  MenuRows menu_seen;
  bool window_shown = false;
  station_.TypeKey(keys::kEnter);
  LookAt look(station_.machine(), 20 * kSecond, [&] {
    menu_seen = ReadMenuRows(station_);
    const display::Frame frame = station_.Frame();
    window_shown = test::ShowsWindow(station_, frame, 0, ImageTop, true);
    test::WriteTestPng(frame, "zoom_enlargement");
  });
  // Due one nanosecond after the look, so the enlargement is still on screen when the look runs.
  station_.TypeKeyAt(20 * kSecond + 1, keys::kEnter);
  EXPECT_EQ(ZoomView(), kKeyEnter);
  EXPECT_TRUE(ShowsEnlargementOf(170, 200));
  EXPECT_TRUE(PageOverwritten);
  EXPECT_TRUE(menu_seen == enlarged_menu);
  EXPECT_TRUE(window_shown);
}

// From column 170, 21 presses of 8 reach 338 and the next is cut to 339. The outline is 300
// columns further right at its other edge, 639, the last column of the page.
TEST_F(ZoomViewTest, RightThirtyTimesStopsTheBoxAtColumn339AndLeftFromZeroDoesNothing) {
  Press(keys::kRight, 30);
  station_.TypeKey(keys::kEnter);
  station_.TypeKey(keys::kEnter);
  EXPECT_EQ(ZoomView(), kKeyEnter);
  EXPECT_TRUE(ShowsEnlargementOf(339, 200));

  // The first run left its enlargement on the page, so both the picture and the reference copy are
  // made anew.
  FillPicture(test::Pattern);
  Press(keys::kLeft, 30);  // 170 = 21 x 8 + 2: the last press stops at 0
  station_.TypeKey(keys::kEnter);
  station_.TypeKey(keys::kEnter);
  EXPECT_EQ(ZoomView(), kKeyEnter);
  EXPECT_TRUE(ShowsEnlargementOf(0, 200));
}

// From row 200, 49 presses reach 592 and the fiftieth is cut to 599, where the bottom edge is on
// row 799. The remaining presses must change nothing.
TEST_F(ZoomViewTest, DownUntilItStopsLeavesTheBoxAtRow599WithTheWindowAtMost330) {
  int highest_origin_row = 0;
  const int hook = station_.machine().AddIdleHook([&] {
    // The start address counts bytes and a page row takes 80 of them, so the quotient is the page
    // row at the top of the window.
    highest_origin_row =
        std::max<int>(highest_origin_row, station_.card().crtc().StartAddress() / 80);
  });
  Press(keys::kDown, 60);
  station_.TypeKey(keys::kEnter);
  station_.TypeKey(keys::kEnter);
  EXPECT_EQ(ZoomView(), kKeyEnter);
  station_.machine().RemoveIdleHook(hook);
  EXPECT_TRUE(ShowsEnlargementOf(170, 599));
  // The window follows 8 rows a press while the box's bottom lies below row
  // 483 and above the page's last row: from the box at row 288 to the box
  // at 592, 39 presses. It never goes past 330.
  EXPECT_EQ(highest_origin_row, 322);
  EXPECT_LE(highest_origin_row, MaxOriginY + ImageTop);
}

// The way back from row 599 takes at most 75 presses of 8 rows, so 80 are enough. The smallest row
// shows that the window never went above ImageTop, the last one that it came back there.
TEST_F(ZoomViewTest, TheWindowFollowsTheBoxBackUp) {
  std::vector<int> rows;
  const int hook = station_.machine().AddIdleHook(
      [&] { rows.push_back(station_.card().crtc().StartAddress() / 80); });
  Press(keys::kDown, 60);
  Press(keys::kUp, 80);
  station_.TypeKey(keys::kEsc);
  EXPECT_EQ(ZoomView(), kKeyEsc);
  station_.machine().RemoveIdleHook(hook);
  EXPECT_EQ(*std::min_element(rows.begin(), rows.end()), ImageTop);
  EXPECT_EQ(rows.back(), ImageTop);
}

// Three looks, each followed by a key one nanosecond later: the page is taken before PgUp, after
// it, and after the letter. Equal copies show that redrawing the box neither damages the outline
// nor the picture below it.
TEST_F(ZoomViewTest, PgUpRedrawsTheBoxInPlaceAndALetterDoesNothing) {
  std::vector<int> first, after_pgup, after_letter;
  bool box_on_screen = false;
  LookAt a(station_.machine(), 10 * kSecond, [&] {
    first = Page();
    const display::Frame frame = station_.Frame();
    box_on_screen = test::ShowsWindow(station_, frame, 0, ImageTop, true);
    test::WriteTestPng(frame, "zoom_box_pattern");
  });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kPageUp);
  LookAt b(station_.machine(), 20 * kSecond, [&] { after_pgup = Page(); });
  station_.TypeKeyAt(20 * kSecond + 1, keys::kA);
  LookAt c(station_.machine(), 30 * kSecond, [&] { after_letter = Page(); });
  station_.TypeKeyAt(30 * kSecond + 1, keys::kEsc);
  EXPECT_EQ(ZoomView(), kKeyEsc);
  EXPECT_TRUE(box_on_screen);
  // The outline in colour 15 from (170, 200) to (470, 400).
  EXPECT_EQ(first[200 * 640 + 300], 15);
  EXPECT_EQ(first[400 * 640 + 470], 15);
  // One column inside the left edge at 170: only the outline is drawn, and the picture within it
  // stays visible.
  EXPECT_EQ(first[300 * 640 + 171], Original(171, 300));
  EXPECT_TRUE(first == after_pgup);
  EXPECT_TRUE(first == after_letter);
}

// The box is moved before Esc, so the picture survives only if the pixels under each earlier
// outline are put back as well as those under the last.
TEST_F(ZoomViewTest, EscLeavesThePictureUnchangedAndTheMenuLineEmpty) {
  const MenuRows empty = MenuRowsOf(station_, "");
  const MenuRows zoom_menu = MenuRowsOf(station_, kZoomMenu);
  MenuRows seen;
  station_.TypeText("8");
  Press(keys::kRight, 3);
  LookAt look(station_.machine(), 10 * kSecond, [&] { seen = ReadMenuRows(station_); });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kDown);
  station_.TypeKey(keys::kEsc);
  EXPECT_EQ(ZoomView(), kKeyEsc);
  EXPECT_TRUE(seen == zoom_menu);
  EXPECT_TRUE(PictureUnchanged());
  EXPECT_FALSE(PageOverwritten);
  // The menu drawn by FillPicture does not come back: the rows are left as an empty menu text
  // draws them, and a caller that wants its own menu has to draw it again.
  EXPECT_TRUE(ReadMenuRows(station_) == empty);
}

// No Enter follows the print key, so printing must also end the enlargement. The last value of the
// recorded call follows PrintNormal, which is why the second run switches it off.
TEST_F(ZoomViewTest, TheUpArrowAtTheEnlargementPrintsLikeH) {
  HardCopyRecorder recorder;
  TheReceiverParams.PrintNormal = true;
  station_.TypeKey(keys::kEnter);
  station_.TypeKey(keys::kUp);  // arrives as 0 and 72, an "H"
  EXPECT_EQ(ZoomView(), 'H');
  EXPECT_EQ(recorder.calls(), (std::vector<HardCopyCall>{{10, 445, true, true}}));

  FillPicture(test::Pattern);
  TheReceiverParams.PrintNormal = false;
  station_.TypeKey(keys::kEnter);
  station_.TypeText("h");
  EXPECT_EQ(ZoomView(), 'H');
  // The recorder still holds the call of the first run, so only the latest is compared.
  EXPECT_EQ(recorder.calls().back(), (HardCopyCall{10, 445, true, false}));
}

// The returned key tells which one ended the enlargement: had x, q, 5 or the space done so,
// ZoomView would not have returned the tilde.
TEST_F(ZoomViewTest, TildeEndsTheEnlargementAndOtherKeysDoNot) {
  HardCopyRecorder recorder;
  station_.TypeKey(keys::kEnter);
  station_.TypeText("xq5 ~");
  EXPECT_EQ(ZoomView(), '~');
  EXPECT_TRUE(ShowsEnlargementOf(170, 200));
  EXPECT_TRUE(recorder.calls().empty());
}

// No key is typed, so ZoomView has to give up by itself. It must ask for the block before it draws
// or moves the window, or the page and start address would differ.
TEST_F(ZoomViewTest, WithoutItsBlockTheZoomEndsAsAbandonedAndTouchesNothing) {
  const std::vector<int> before = Page();
  const std::uint16_t start = station_.card().crtc().StartAddress();
  refuse_zoom_block = true;
  const std::uint8_t key = ZoomView();
  refuse_zoom_block = false;
  EXPECT_EQ(key, kKeyEsc);
  EXPECT_TRUE(Page() == before);
  EXPECT_EQ(station_.card().crtc().StartAddress(), start);
}

// Stands outside the fixture, which opens a station with the default card, and so closes the
// screen itself. With no key queued, the zoom must return without waiting for one.
TEST(ZoomView, OnAnEgaReturnsAtOnceWithoutAnyEffect) {
  HeadlessStation ega({vga::CardKind::kEga});
  ASSERT_EQ(OpenScreenImage(), 0);
  ega.FillPage(test::Pattern);
  const display::Frame before = ega.Frame();
  EXPECT_EQ(ZoomView(), kKeyEsc);
  EXPECT_EQ(ega.Frame().pixels, before.pixels);
  CloseScreenImage();
}

TEST_F(ZoomViewTest, TheBoxOverTheTestChartAsAPng) {
  const receiver::FaxPicture chart = receiver::TestChart();
  FillPicture([&](int x, int y) {
    const std::size_t row = static_cast<std::size_t>(y - ImageTop);
    // Rows below the end of the chart become colour 0. Columns are not checked, so a chart row
    // must be at least as wide as the page.
    return row < chart.height() ? chart.rows[row][static_cast<std::size_t>(x)] : 0;
  });
  ApplyPalette(FixedBlackWhitePalette);
  // Eight presses of 8 take the box from column 170 to 106, and ten take it from row 200 to 120,
  // the corner expected at the end.
  Press(keys::kLeft, 8);
  Press(keys::kUp, 10);
  bool shown = false;
  LookAt box(station_.machine(), 10 * kSecond, [&] {
    const display::Frame frame = station_.Frame();
    shown = test::ShowsWindow(station_, frame, 0, ImageTop, true);
    test::WriteTestPng(frame, "zoom_box");
  });
  station_.TypeKeyAt(10 * kSecond + 1, keys::kEnter);
  LookAt enlarged(station_.machine(), 20 * kSecond,
                  [&] { test::WriteTestPng(station_.Frame(), "zoom_enlargement_chart"); });
  station_.TypeKeyAt(20 * kSecond + 1, keys::kEnter);
  EXPECT_EQ(ZoomView(), kKeyEnter);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ShowsEnlargementOf(106, 120));
}

}  // namespace
}  // namespace orvex
