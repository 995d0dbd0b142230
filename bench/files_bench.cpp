// Saving and loading a whole picture (640 x 790) in each format through the
// entry points, page and file included; each is to take under 30 ms. The
// codecs alone, on memory, show what the formats cost beside the page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/station/station.h"
#include "files/fig_format.h"
#include "files/gif_encoder.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "files/image_load_save.h"
#include "files/memory_stream.h"
#include "files/picture_lines.h"
#include "files/tif_format.h"
#include "screen/fast_pixels.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// One deterministic chart feeds two groups of benchmarks. The page group builds a ChartStation,
// which paints the chart on the screen image, and then times a save or load function passed in by
// pointer. The memory group lets ChartLines hand the same pixels to the codecs and DropLines take
// the decoded lines, with no station or file involved. The page group works through process-wide
// state (TheReceiverParams, ImageLines, CurrentPalette), so the station has to be constructed
// before a picture is saved or loaded.
constexpr std::uint16_t kPictureLines = 790;

// Blocks of 40 x 25 pixels step through the 16 colours, and a shift of 7 wherever x * y is a
// multiple of 97 breaks up the flat runs. At (97, 10) the sum is 2 + 0 + 7 = 9, while its
// neighbour (98, 10) gets 2.
int Chart(int x, int y) {
  return (x / 40 + y / 25 + (x * y % 97 == 0 ? 7 : 0)) % 16;
}

// A station with the screen image open and a chart on the page.
class ChartStation {
 public:
  // The order matters: the parameters are derived first, then DownToUp is overridden, then the
  // screen is opened, and only then are pixels written.
  ChartStation() {
    DeriveReceiverParams();
    TheReceiverParams.DownToUp = false;
    station_.OpenGraphics();
    // Rows 10 to 799 are exactly the 790 of kPictureLines; change one and the other has to follow.
    for (std::uint16_t y = 10; y < 800; ++y) {
      for (std::uint16_t x = 0; x < 640; ++x)
        PutPixelFast(x, y, static_cast<std::uint8_t>(Chart(x, y)));
    }
    // Once after the whole batch of fast writes is enough; it need not follow each pixel.
    ResetGraphicsController();
    ImageLines = kPictureLines;
    dir_ = std::filesystem::temp_directory_path() / "orvex_files_bench";
    std::filesystem::create_directories(dir_);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~ChartStation() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Without an extension: the savers take the bare name, while Load appends the extension before
  // calling a loader.
  std::string Name() const { return (dir_ / "BENCH").string(); }

 private:
  Station station_{{.time_base = pc::TimeBase::kVirtual, .card = vga::CardKind::kVga}};
  std::filesystem::path dir_;
};

using Saver = std::uint16_t (*)(std::string_view, std::uint16_t, const RgbPalette&);
using Loader = std::uint16_t (*)(std::string_view, std::uint8_t, RgbPalette&);

// Painting the page stays outside the timed loop, and each pass saves under the same name. A
// nonzero return from the saver counts as failure.
void Save(benchmark::State& state, Saver save) {
  ChartStation station;
  for (auto _ : state) {
    if (save(station.Name(), 0, CurrentPalette) != 0) state.SkipWithError("save failed");
  }
}

// The saver of the same format first makes the file, untimed, so the loop measures loading alone.
// The saver and the extension must belong together, or the loader is given a name that was not
// written.
void Load(benchmark::State& state, Saver save, Loader load, const char* extension) {
  ChartStation station;
  if (save(station.Name(), 0, CurrentPalette) != 0) state.SkipWithError("save failed");
  const std::string name = station.Name() + extension;
  RgbPalette palette{};
  for (auto _ : state) {
    if (load(name, 1, palette) != 0) state.SkipWithError("load failed");
  }
}

void BM_SaveFigImage(benchmark::State& state) {
  Save(state, SaveFigImage);
}
void BM_SaveGifImage(benchmark::State& state) {
  Save(state, SaveGifImage);
}
void BM_SaveTifImage(benchmark::State& state) {
  Save(state, SaveTifImage);
}
void BM_LoadFigImage(benchmark::State& state) {
  Load(state, SaveFigImage, LoadFigImage, ".FIG");
}
void BM_LoadGifImage(benchmark::State& state) {
  Load(state, SaveGifImage, LoadGifImage, ".GIF");
}
void BM_LoadTifImage(benchmark::State& state) {
  Load(state, SaveTifImage, LoadTifImage, ".TIF");
}
BENCHMARK(BM_SaveFigImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFigImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGifImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGifImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTifImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTifImage)->Unit(benchmark::kMillisecond);

// The codecs on memory.
class ChartLines final : public PictureLineSource {
 public:
  void FetchLine(PictureLineBuffer pixels) override {
    for (std::size_t x = 0; x < pixels.size(); ++x)
      pixels[x] = static_cast<std::uint8_t>(Chart(static_cast<int>(x), 10 + row_));
    row_ = (row_ + 1) % kPictureLines;
  }

 private:
  int row_ = 0;
};

// Accepts each line and discards it; handing the pointer to DoNotOptimize keeps the decoded pixels
// from being treated as unused.
class DropLines final : public PictureLineSink {
 public:
  bool StoreLine(PictureLineView pixels) override {
    benchmark::DoNotOptimize(pixels.data());
    return true;
  }
  bool StoreLineAt(std::uint16_t, PictureLineView pixels) override { return StoreLine(pixels); }
};

// Header, coded lines and closing go into one sink in that order, and the tables are obtained
// before the encoder that refers to them starts. Chart yields 0 to 15, which fits the 4 bits given
// to the encoder.
std::vector<std::uint8_t> EncodeGif() {
  MemoryByteSink sink;
  ChartLines lines;
  GifEncoderTables tables;
  tables.Obtain();
  WriteGifHeader(sink, kPictureLines, RgbPalette{}, 16);
  GifEncoder encoder(sink, tables, 4);
  encoder.Start();
  WriteGifLines(encoder, lines, kPictureLines);
  WriteGifClosing(encoder, sink, 0x12);
  return sink.bytes();
}

// Obtaining the tables and growing the sink are part of each timed pass, not just the coding of
// lines.
void BM_GifEncodeMemory(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeGif().size());
}
BENCHMARK(BM_GifEncodeMemory)->Unit(benchmark::kMillisecond);

// Encoding happens once before the loop, so only decoding is timed. The source, picture and line
// sink are new in each pass, which makes every pass read from the first byte.
void BM_GifDecodeMemory(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = EncodeGif();
  for (auto _ : state) {
    MemoryByteSource source(bytes);
    GifPicture picture;
    ReadGifHeader(source, picture);
    DropLines lines;
    benchmark::DoNotOptimize(ReadGifLines(source, picture, lines));
  }
  // A plain counter, not a rate: the size of the encoded picture.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_GifDecodeMemory)->Unit(benchmark::kMillisecond);

// Unlike the GIF pair, one pass here writes and reads back, so the time is that of the round trip.
void BM_FigCodecMemory(benchmark::State& state) {
  for (auto _ : state) {
    MemoryByteSink sink;
    ChartLines lines;
    WriteFigHeader(sink, kPictureLines, RgbPalette{}, 0x12);
    WriteFigLines(sink, lines, kPictureLines);
    MemoryByteSource source(sink.bytes());
    FigHeader header;
    ReadFigHeader(source, header);
    DropLines out;
    benchmark::DoNotOptimize(ReadFigLines(source, header, out));
  }
}
BENCHMARK(BM_FigCodecMemory)->Unit(benchmark::kMillisecond);

// Also a round trip; the header is given the width and height but no palette.
void BM_TifCodecMemory(benchmark::State& state) {
  for (auto _ : state) {
    MemoryByteSink sink;
    ChartLines lines;
    WriteTifHeader(sink, 640, kPictureLines);
    WriteTifLines(sink, lines, kPictureLines);
    MemoryByteSource source(sink.bytes());
    TiffInfo info;
    ReadTifHeader(source, info);
    DropLines out;
    benchmark::DoNotOptimize(ReadTifLines(source, info, out));
  }
}
BENCHMARK(BM_TifCodecMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvex
