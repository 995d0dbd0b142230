/*
 * Writes frames to PNG files and reads them back with libpng to compare the pixels. The round trip
 * runs once on a small hand-made frame and once on a screen drawn through the graph calls and
 * rendered from the card. The other tests check that a failed write is reported with a message.
 */
#include "platform/display/png_snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/display/renderer.h"
#include "platform/graph/graph.h"
#include "platform/pc/machine.h"
#include "platform/vga/vga_card.h"

namespace orvex::display {
namespace {

// Creating the directory first lets the tests run in a fresh build tree; a directory that already
// exists is no error.
std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(ORVEX_TEST_OUTPUT_DIR);
  return std::string(ORVEX_TEST_OUTPUT_DIR) + "/" + name;
}

// Reads a PNG back as 8-bit RGB.
bool ReadPng(const std::string& path, Frame& frame) {
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // The size is known once the header is read, and the pixel buffer must have that size before the
  // rows are read into it.
  frame.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  const bool ok =
      png_image_finish_read(&image, nullptr, frame.pixels.data(), frame.row_bytes(), nullptr);
  png_image_free(&image);
  return ok;
}

TEST(PngSnapshotTest, WritesTheFrameAsRgb) {
  Frame frame;
  frame.Resize(5, 3);
  frame.At(0, 0) = Rgb{255, 0, 0};
  // The last pixel of a 5 by 3 frame shows a wrong row length or row order, which the first pixel
  // alone would not.
  frame.At(4, 2) = Rgb{1, 2, 3};
  const std::string path = OutputPath("png_snapshot_small.png");
  const SnapshotResult result = WritePngSnapshot(frame, path);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.message.empty());
  Frame back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, frame.pixels);
}

TEST(PngSnapshotTest, ReportsAFileThatCannotBeCreated) {
  Frame frame;
  frame.Resize(2, 2);
  const SnapshotResult result = WritePngSnapshot(frame, "/nonexistent-directory/x.png");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("/nonexistent-directory/x.png"), std::string::npos)
      << result.message;
}

TEST(PngSnapshotTest, RefusesAnEmptyFrame) {
  const SnapshotResult result = WritePngSnapshot(Frame{}, OutputPath("empty.png"));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.message.empty());
  EXPECT_FALSE(std::filesystem::exists(OutputPath("empty.png")));
}

TEST(PngSnapshotTest, ASnapshotOfAKernelDrawnScreen) {
  pc::Machine machine(pc::TimeBase::kVirtual);
  vga::VgaCard card(machine, vga::CardKind::kVga);
  // The graph calls take no machine argument, so the machine is made active before them and
  // withdrawn at the end, before it goes out of scope.
  pc::SetActiveMachine(&machine);
  graph::RegisterBgiDriver();
  int driver = graph::kDetect;
  int mode = 0;
  graph::InitGraph(driver, mode, "");
  ASSERT_EQ(graph::GraphResult(), graph::grOk);
  graph::SetColor(15);
  graph::Line(0, 0, 639, 0);
  graph::SetColor(9);
  graph::OutTextXY(2, 2, "Working : ");
  graph::SetColor(15);
  graph::OutTextXY(82, 2, "Please wait. \x12\x1D\xF1");
  graph::SetFillStyle(graph::FillPattern::kSolid, 7);
  graph::Bar(100, 100, 300, 200);
  const Frame frame = RenderFrame(card);
  const std::string path = OutputPath("kernel_screen.png");
  ASSERT_TRUE(WritePngSnapshot(frame, path).ok);
  Frame back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.pixels, frame.pixels);
  // The point lies inside the bar (100 to 300 across, 100 to 200 down), filled with colour 7,
  // which is light grey.
  EXPECT_EQ(back.At(200, 150), (Rgb{0xAA, 0xAA, 0xAA}));
  graph::CloseGraph();
  pc::SetActiveMachine(nullptr);
}

}  // namespace
}  // namespace orvex::display
