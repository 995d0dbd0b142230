/*
 * Runs HardCopy() on a headless station and checks the bytes that reach the printer port, and what
 * the call does to the page. Each test fills the page, connects a sink to the port and then reads
 * back the stream, the page pixels or both. Sinks that refuse bytes, a full pipe and keys pushed
 * into the BIOS buffer cover printer failures and the operator's Esc. HardCopy() returns true for
 * a printer failure only; a print ended by Esc returns false. With PrintAspect below 1 it shrinks
 * the page in place, so tests that print again fill the page anew.
 */
#include "print/hard_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/device_channel.h"
#include "platform/dos/printer_file_sink.h"
#include "platform/dos/printer_sink.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "print/print_state.h"
#include "print_stream.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using test::ExpectedDot;
using test::HeadlessStation;
using test::kBandBytes;
using test::kColumns;
using test::kPassBytes;
using test::StreamBytesForBands;
using test::StreamDot;

constexpr std::uint16_t kTop = 10;
// Every row from kTop to the end of the 800-row page: 10 + 790 = 800.
constexpr std::uint16_t kFullPicture = 790;
constexpr std::uint16_t kEscKey = 0x011B;  // scan code 1, character 27
// Scan code 0x2D, character 'x' (0x78): a key that must not stop the print.
constexpr std::uint16_t kXKey = 0x2D78;

// Rows of distinct colours, so that a copied row and a blended row can be
// told apart.
int Pattern(int x, int y) {
  // The colour steps by 5 from row to row, and 5 has no common factor with 16, so any 16 rows in
  // succession differ in a given column. At x = 0, rows 11, 12 and 13 have colours 7, 12 and 1.
  return (x / 8 + y * 5) % 16;
}

// A printer that lets the operator press a key when the stream reaches a
// given byte.
class KeyAtByteSink final : public dos::PrinterSink {
 public:
  KeyAtByteSink(pc::Machine& machine, std::size_t at, std::uint16_t key)
      : machine_(machine), at_(at), key_(key) {}
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override {
    // The key is pushed just before the write that starts at byte at_. The position must be the
    // start of a write: if it fell inside a longer one, the sizes would never be equal and no key
    // would come.
    if (bytes_.size() == at_) machine_.bios_data().PushKey(key_);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return 0;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  pc::Machine& machine_;
  std::size_t at_;
  std::uint16_t key_;
  std::vector<std::uint8_t> bytes_;
};

// Starts each test with an open screen image and a memory sink behind the printer channel; a test
// that needs another printer swaps the sink with Connect().
class HardCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    Connect(std::make_unique<dos::MemoryPrinterSink>());
    OpenPrinterChannel();
  }
  void TearDown() override { CloseScreenImage(); }

  // Hands the sink to the port and returns a borrowed pointer to it. printer_ follows only memory
  // sinks: after any other kind is connected, Stream() does not show what the new sink receives.
  template <typename Sink>
  Sink* Connect(std::unique_ptr<Sink> sink) {
    Sink* raw = sink.get();
    dos::ConnectPrinterPort(std::move(sink));
    if constexpr (std::is_same_v<Sink, dos::MemoryPrinterSink>) printer_ = raw;
    return raw;
  }
  // Both ends are included, and the rows outside get colour 0.
  void FillRows(int first, int last, int colour) {
    station_.FillPage([=](int, int y) { return y >= first && y <= last ? colour : 0; });
  }
  const std::vector<std::uint8_t>& Stream() const { return printer_->bytes(); }

  HeadlessStation station_;
  dos::MemoryPrinterSink* printer_ = nullptr;
};

TEST_F(HardCopyTest, TheChannelIsLptOneInRawMode) {
  EXPECT_EQ(PrinterChannel.name(), "LPT1");
  EXPECT_TRUE(PrinterChannel.is_open());
  // Dot columns can take any byte value, control characters included, so the channel must pass
  // them on unchanged.
  EXPECT_TRUE(PrinterChannel.raw());
}

TEST_F(HardCopyTest, OneBandIsTheSetUpAndThreePassesOfExactlyTheirBytes) {
  FillRows(kTop, kTop + 23, 15);
  EXPECT_FALSE(HardCopy(kTop, 24, false, false));
  const std::vector<std::uint8_t>& s = Stream();
  ASSERT_EQ(s.size(), StreamBytesForBands(1));
  EXPECT_EQ(std::vector<std::uint8_t>(s.begin(), s.begin() + 6),
            (std::vector<std::uint8_t>{27, 85, 1, 27, 51, 24}));
  for (std::size_t k = 0; k < 3; ++k) {
    // Six set-up bytes come first. A pass is then 5 command bytes, 640 columns and CR LF, 647
    // bytes, and its column count 128, 2 means 128 + 2 * 256 = 640.
    const auto pass = s.begin() + static_cast<std::ptrdiff_t>(6 + k * kPassBytes);
    EXPECT_EQ(std::vector<std::uint8_t>(pass, pass + 5),
              (std::vector<std::uint8_t>{27, 42, 4, 128, 2}))
        << "pass " << k;
    EXPECT_EQ(std::count(pass + 5, pass + 5 + kColumns, 0xFF), 640) << "pass " << k;
    EXPECT_EQ(std::vector<std::uint8_t>(pass + 645, pass + 647),
              (std::vector<std::uint8_t>{13, 10}))
        << "pass " << k;
  }
  // One write for each set-up command; per pass ESC * 4, 128 and 2 apart,
  // a write per data byte, and the line end.
  EXPECT_EQ(printer_->write_count(), 2u + 3u * (3u + 640u + 1u));
}

TEST_F(HardCopyTest, AWholePictureIsThirtyThreeBandsAndKeepsItsLastRow) {
  // Colour 0 inverted prints every dot; the rows below the page do not.
  FillRows(kTop, 799, 0);
  EXPECT_FALSE(HardCopy(kTop, kFullPicture, false, true));
  // 790 rows fill 32.9 bands, so 33 are sent with 792 dot rows. Dot row 789 is page row 799, and
  // the last two would be rows 800 and 801, which the page does not have.
  ASSERT_EQ(Stream().size(), StreamBytesForBands(33));
  for (int c = 0; c < 640; c += 37) {
    EXPECT_TRUE(StreamDot(Stream(), c, 789)) << "page row 799, column " << c;
    EXPECT_FALSE(StreamDot(Stream(), c, 790)) << "below the page";
    EXPECT_FALSE(StreamDot(Stream(), c, 791)) << "below the page";
  }
  EXPECT_EQ(station_.PagePixel(100, 799), 0) << "the no-ink fill has nothing to fill";
}

TEST_F(HardCopyTest, DotsFollowTheThresholdOrTheDitherTable) {
  // Without dither a dot is printed for values above 7, after the inversion to 15 - colour. With
  // dither the value decides how many dots of the pattern are set.
  const struct {
    int colour;
    bool dither;
    bool invert;
    int dots;  // of the 640 x 24 of the band
  } cases[] = {
      {5, true, false, 640 * 24 / 4},  // one in four: c and j both even
      {9, true, false, 640 * 24 / 2},  // half
      {12, true, false, 640 * 24},     // all
      {3, true, false, 0},             // none
      {10, true, true, 640 * 24 / 4},  // 15 - 10 = 5
      {3, false, true, 640 * 24},      // 15 - 3 = 12 > 7
      {8, false, true, 0},             // 15 - 8 = 7
      {8, false, false, 640 * 24},
      {7, false, false, 0},
  };
  for (const auto& c : cases) {
    printer_->Clear();
    FillRows(kTop, kTop + 23, c.colour);
    ASSERT_FALSE(HardCopy(kTop, 24, c.dither, c.invert));
    ASSERT_EQ(Stream().size(), StreamBytesForBands(1));
    int dots = 0;
    int wrong = 0;
    for (int j = 0; j < 24; ++j) {
      for (int x = 0; x < 640; ++x) {
        const bool dot = StreamDot(Stream(), x, j);
        // The total is compared with the table and each position with ExpectedDot(), so the right
        // number of dots in the wrong places fails too.
        dots += dot;
        const int v = c.invert ? 15 - c.colour : c.colour;
        wrong += dot != ExpectedDot(v, j, x, c.dither);
      }
    }
    EXPECT_EQ(dots, c.dots) << "colour " << c.colour << " dither " << c.dither << " invert "
                            << c.invert;
    EXPECT_EQ(wrong, 0) << "colour " << c.colour;
  }
  // Colour 5 dithered: exactly where c mod 4 and j mod 4 are both even.
  printer_->Clear();
  FillRows(kTop, kTop + 23, 5);
  ASSERT_FALSE(HardCopy(kTop, 24, true, false));
  for (int j = 0; j < 8; ++j) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(StreamDot(Stream(), x, j), x % 4 % 2 == 0 && j % 4 % 2 == 0) << x << "," << j;
  }
}

TEST_F(HardCopyTest, FourHundredLinesAtThreeQuartersEndAtRow310) {
  for (const bool invert : {false, true}) {
    printer_->Clear();
    // The round before has shrunk the page and blanked the rows below, so the pattern is drawn
    // again.
    station_.FillPage(Pattern);
    PrintAspect = 0.75;
    ASSERT_FALSE(HardCopy(kTop, 400, false, invert));
    // Of every four rows three are copied and the fourth merged into the
    // row before it, rounding up. The stage stops as row 309 is written,
    // before row 409 could be merged into it.
    int wrong = 0;
    // 400 rows are 100 groups of four, each giving three rows. Group 99 reads from row 406 and
    // writes rows 307 to 309, the last of the 300 rows that remain.
    for (int g = 0; g < 100; ++g) {
      const int src = kTop + 4 * g;
      const int dst = kTop + 3 * g;
      for (int x = 0; x < 640; x += 3) {
        wrong += station_.PagePixel(x, dst) != Pattern(x, src);
        wrong += station_.PagePixel(x, dst + 1) != Pattern(x, src + 1);
        // For x = 0 in group 0, rows 13 and 12 have colours 1 and 12, and (1 + 12 + 1) / 2 gives
        // 7. The last group keeps its third row unblended.
        const int merged =
            g < 99 ? (Pattern(x, src + 3) + Pattern(x, src + 2) + 1) / 2 : Pattern(x, src + 2);
        wrong += station_.PagePixel(x, dst + 2) != merged;
      }
    }
    EXPECT_EQ(wrong, 0) << "invert " << invert;
    // The rows below the shrunk picture are filled with the colour that prints nothing: 15 when
    // inverted, as 15 - 15 = 0, and otherwise 0.
    const int no_ink = invert ? 15 : 0;
    int inked = 0;
    for (int y = 310; y < 800; ++y) {
      for (int x = 0; x < 640; x += 7)
        inked += station_.PagePixel(x, y) != no_ink;
    }
    EXPECT_EQ(inked, 0) << "rows 310 to 799, invert " << invert;
    // Bands from row 10 while below 310: 13 of them, the last half blank.
    ASSERT_EQ(Stream().size(), StreamBytesForBands(13));
    for (int x = 0; x < 640; ++x)
      ASSERT_FALSE(StreamDot(Stream(), x, 300)) << "row 310 prints no ink";
  }
}

TEST_F(HardCopyTest, APrinterThatIsOffFailsAtTheFirstSetUpWrite) {
  station_.FillPage(Pattern);
  // A limit of 0 makes the sink refuse the very first byte.
  Connect(std::make_unique<dos::MemoryPrinterSink>(0));
  EXPECT_TRUE(HardCopy(kTop, kFullPicture, true, true));
  EXPECT_EQ(printer_->write_count(), 1u) << "nothing else is written";
  EXPECT_TRUE(Stream().empty());
  // This comes after the checks on printer_, because the port owns that sink and is given another
  // here.
  dos::ConnectPrinterPort(nullptr);  // nothing behind LPT1
  EXPECT_TRUE(HardCopy(kTop, kFullPicture, true, true));
}

TEST_F(HardCopyTest, APrinterWhosePipeIsFullFailsAndIsNotWaitedFor) {
  test_env::TempDir dir;
  const std::string fifo = dir / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end must be opened first: a non-blocking open for writing fails while a FIFO has
  // no reader.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  const std::vector<std::uint8_t> chunk(4096, 0xAA);
  while (write(filler, chunk.data(), chunk.size()) > 0) {
  }
  // A write of 4096 bytes to a pipe goes in whole or not at all on Linux, so the loop above can
  // leave a gap. Single bytes fill it, and then not even one byte of the printer's fits.
  while (write(filler, chunk.data(), 1) > 0) {
  }
  // With a wait of zero the sink gives up at once when the pipe takes nothing.
  dos::ConnectPrinterPort(std::make_unique<dos::FilePrinterSink>(
      fifo, dos::PrinterFileKind::kAppend, std::chrono::milliseconds{0}));
  EXPECT_TRUE(HardCopy(kTop, kFullPicture, true, true));
  std::array<std::uint8_t, 4096> got{};
  std::size_t foreign = 0;
  // Empties the pipe and counts what is not filler. The reader does not block, so the loop ends
  // when the pipe is empty although `filler` is still open.
  for (ssize_t n = 0; (n = read(reader, got.data(), got.size())) > 0;)
    foreign += static_cast<std::size_t>(
        std::count_if(got.begin(), got.begin() + n, [](std::uint8_t b) { return b != 0xAA; }));
  EXPECT_EQ(foreign, 0u);
  close(filler);
  close(reader);
}

TEST_F(HardCopyTest, TheFirstFailedWriteEndsTheHardCopy) {
  station_.FillPage(Pattern);
  const std::size_t limit = StreamBytesForBands(1) + 100;  // into band 2's first data
  Connect(std::make_unique<dos::MemoryPrinterSink>(limit));
  EXPECT_TRUE(HardCopy(kTop, kFullPicture, true, true));
  EXPECT_EQ(Stream().size(), limit);
  // Two set-up writes and 3 * 644 = 1932 for the first band. The 100 bytes left are the 5 command
  // bytes in three writes and 95 data bytes; the last 1 is the write that fails.
  EXPECT_EQ(printer_->write_count(), 2u + 1932u + 3u + 95u + 1u);
}

TEST_F(HardCopyTest, EscDuringTheSecondBandEndsAfterItAndOtherKeysAreDropped) {
  const struct {
    std::uint16_t key;
    std::size_t bands;
  } cases[] = {{kEscKey, 2}, {kXKey, 33}};
  // 700 bytes into the second band is 53 bytes into its second pass, among the data bytes, which
  // are written singly. Esc lets that band finish, so two complete bands arrive; the other key
  // leaves all 33.
  for (const auto& c : cases) {
    station_.FillPage(Pattern);
    auto* sink = Connect(
        std::make_unique<KeyAtByteSink>(station_.machine(), StreamBytesForBands(1) + 700, c.key));
    EXPECT_FALSE(HardCopy(kTop, kFullPicture, true, true));
    EXPECT_EQ(sink->bytes().size(), StreamBytesForBands(c.bands)) << "key " << c.key;
    // Both keys must be taken out of the buffer, or the next reader of the keyboard would get
    // them.
    EXPECT_FALSE(KeyPressed());
  }
}

TEST_F(HardCopyTest, EscDuringTheShrinkingCutsItShortAndPrintsAllTheSame) {
  station_.FillPage(Pattern);
  PrintAspect = 0.75;
  // The key is waiting before the call, so the shrinking, which runs before the printing, is the
  // first to see it.
  station_.machine().bios_data().PushKey(kEscKey);
  EXPECT_FALSE(HardCopy(kTop, 400, true, true));
  // Only row 10 was copied (onto itself); the rows after it stay as they
  // were up to the end row, and print.
  for (int x = 0; x < 640; x += 5) {
    EXPECT_EQ(station_.PagePixel(x, 11), Pattern(x, 11));
    // Row 309 tells the two outcomes apart: a finished shrink would have put row 408 there, colour
    // 8 at x = 0 instead of 9. Row 11 is copied onto itself in either case.
    EXPECT_EQ(station_.PagePixel(x, 309), Pattern(x, 309));
    EXPECT_EQ(station_.PagePixel(x, 310), 15);
  }
  // The length is that of a full print at 0.75: the shrinking used up the Esc, so it does not end
  // the printing as well.
  EXPECT_EQ(Stream().size(), StreamBytesForBands(13));
}

TEST_F(HardCopyTest, ShowsItsMenuOverThePictureAndMarksThePageOverwritten) {
  const receiver::FaxPicture chart = receiver::TestChart();
  station_.FillPage([&](int x, int y) {
    // For rows above kTop the cast wraps to a huge number. The test of y comes first in the line
    // below, so it is not used as an index.
    const auto row = static_cast<std::size_t>(y - kTop);
    return y >= kTop && row < chart.height() ? chart.rows[row][static_cast<std::size_t>(x)] : 0;
  });
  // As the viewer leaves the screen: the split on, the window elsewhere.
  SetSplitLine(SplitLine);
  SetDisplayOrigin(0, 200);
  EXPECT_FALSE(PageOverwritten);
  PrintAspect = 0.75;
  EXPECT_FALSE(HardCopy(kTop, 720, true, true));
  EXPECT_TRUE(PageOverwritten);
  EXPECT_EQ(station_.PagePixel(5, 0), 15) << "the key menu's white rule";
  // The window is back at the top of the picture.
  EXPECT_EQ(station_.card().crtc().StartAddress(), kTop * 80);
  EXPECT_FALSE(test::WriteTestPng(station_.Frame(), "hard_copy_screen").empty());
}

}  // namespace
}  // namespace orvex
