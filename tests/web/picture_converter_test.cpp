/*
 * Feeds PictureConverter a decoder that counts its calls and how many run at once, so the tests
 * can tell a cached PNG from one decoded again. The counts show that a repeated path and version
 * costs no decode, that a byte limit drops the least used picture, and that eight threads never
 * decode together.
 */
#include "web/picture_converter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "web/png_encoding.h"
#include "web/png_reading.h"

namespace orvex::web {
namespace {

struct CountingDecoder {
  std::atomic<int> calls{0};
  std::atomic<int> at_once{0};
  std::atomic<int> most_at_once{0};

  PictureDecoder Decoder() {
    return [this](const std::string& path, WebImage& image, std::string& error) {
      const int now = ++at_once;
      // Raises the maximum to now without a lock: a failed exchange reloads seen, and the loop
      // ends once seen is at least now or the store succeeds.
      for (int seen = most_at_once; now > seen && !most_at_once.compare_exchange_weak(seen, now);) {
      }
      ++calls;
      bool ok = path != "damaged";
      if (ok) {
        image.kind = PixelKind::kGrey;
        image.width = 480;
        image.height = 100;
        // The grey value is the path's length, so paths of equal length give equal pixels and PNGs
        // of one size.
        image.pixels.assign(480 * 100, static_cast<std::uint8_t>(path.size()));
      } else {
        error = "damaged picture";
      }
      --at_once;
      return ok;
    };
  }
};

TEST(PictureConverterTest, DecodesEachVersionOfAFileOnce) {
  CountingDecoder decoder;
  PictureConverter converter(decoder.Decoder(), 1 << 20);
  std::string error;
  const Bytes first = converter.Png("a.fig", {100, 1}, error);
  ASSERT_TRUE(first);
  EXPECT_EQ(converter.Png("a.fig", {100, 1}, error), first);
  EXPECT_EQ(decoder.calls, 1);
  EXPECT_NE(converter.Png("a.fig", {100, 2}, error), nullptr);
  EXPECT_EQ(decoder.calls, 2);
  const test::GreyPicture thumbnail =
      test::ReadGreyPng(*converter.Thumbnail("a.fig", {100, 2}, error));
  EXPECT_EQ(thumbnail.width, PictureConverter::kThumbnailWidth);
  EXPECT_EQ(thumbnail.height, 50u);
  EXPECT_EQ(converter.Png("damaged", {1, 1}, error), nullptr);
  EXPECT_EQ(error, "damaged picture");
}

TEST(PictureConverterTest, KeepsNoMoreThanItsBytesForgettingTheLeastUsedFirst) {
  std::string error;
  CountingDecoder probe_decoder;
  PictureConverter probe(probe_decoder.Decoder(), 1 << 20);
  const std::size_t one = probe.Png("x.fig", {}, error)->size();  // each PNG below is as long
  CountingDecoder decoder;
  // Room for two and a half PNGs: a and b fit, and c would make three, so one must go.
  PictureConverter converter(decoder.Decoder(), 2 * one + one / 2);
  converter.Png("a.fig", {}, error);
  converter.Png("b.fig", {}, error);
  converter.Png("a.fig", {}, error);  // a is used again: b is the least used
  converter.Png("c.fig", {}, error);
  EXPECT_LE(converter.cached_bytes(), 2 * one + one / 2);
  const int calls = decoder.calls;
  // a and c are asked for before b, since decoding b again may push one of them out.
  converter.Png("a.fig", {}, error);
  converter.Png("c.fig", {}, error);
  EXPECT_EQ(decoder.calls, calls);
  converter.Png("b.fig", {}, error);
  EXPECT_EQ(decoder.calls, calls + 1);
}

TEST(PictureConverterTest, DecodesOnePictureAtATimeWhoeverAsks) {
  CountingDecoder decoder;
  PictureConverter converter(decoder.Decoder(), 1 << 20);
  std::vector<std::thread> askers;
  for (int i = 0; i < 8; ++i) {
    askers.emplace_back([&converter, i] {
      std::string error;
      // Names of 1 to 5 letters and versions 0 to 2 make 15 keys, which the threads ask for in
      // shifted order.
      for (int j = 0; j < 20; ++j)
        converter.Png(std::string(static_cast<std::size_t>(1 + (i + j) % 5), 'p') + ".fig",
                      {static_cast<std::uint64_t>(j % 3), 0}, error);
    });
  }
  for (std::thread& asker : askers)
    asker.join();
  EXPECT_EQ(decoder.most_at_once, 1);
}

}  // namespace
}  // namespace orvex::web
