// The box selection over the picture, with the four one-pixel sides of the
// box saved and put back as it moves (never the area inside it), and the
// enlargement drawn with the 2 x 2 row writer.
#include "screen/zoom_view.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/graph/graph.h"
#include "screen/display_window.h"
#include "screen/fast_pixels.h"
#include "screen/hard_copy_hook.h"
#include "screen/key_menu.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// "\x12" and "\x1D" are the up-down and left-right arrows of the PC
// character set.
constexpr std::string_view kZoomMenu =
    "Zoom Menu : ~Esc~ Abort, ~\x12~ & ~\x1D~ Move box, ~CR~ End.";
constexpr std::string_view kEnlargedMenu = "Zoom x 2 : ~CR~ End, ~H~ard Copy.";
constexpr std::string_view kWorkingMenu = "Working : ~Please wait.~";

constexpr int kBoxWidth = 300;
constexpr int kBoxHeight = 200;
constexpr std::uint16_t kStartBoxX = 170;
constexpr std::uint16_t kStartBoxY = 200;
constexpr int kBoxColour = 15;
constexpr int kStepsPerKey = 8;
// The window follows the box down once its bottom edge lies below page row
// SplitLine + ImageTop + this.
constexpr int kFollowMargin = 4;
// The hard copy of the enlargement prints rows ImageTop to 454.
constexpr std::uint16_t kEnlargementPrintEnd = 455;

// The zoom block: 200 row buffers of 300 pixels, 304 bytes each.
struct ZoomSlot {
  std::uint16_t count_minus_one = 0;
  std::uint16_t reserved = 0;
  std::array<std::uint8_t, kBoxWidth> pixels{};
};
using ZoomBlock = std::array<ZoomSlot, kBoxHeight>;
static_assert(sizeof(ZoomSlot) == 304);
static_assert(sizeof(ZoomBlock) == 60800);

struct Box {
  std::uint16_t x = kStartBoxX;
  std::uint16_t y = kStartBoxY;
  std::uint16_t win_y = 0;
  int max_x = 0;
  int max_y = 0;
};

// The page pixels under the four sides of the outline from (x, y) to
// (x + 300, y + 200), as one-pixel-wide image blocks.
struct EdgeStore {
  std::vector<std::uint8_t> top, right, bottom, left;
};

void SaveEdges(const Box& b, EdgeStore& edges) {
  const int x2 = b.x + kBoxWidth;
  const int y2 = b.y + kBoxHeight;
  const auto take = [](std::vector<std::uint8_t>& block, int x1, int y1, int xe, int ye) {
    block.resize(graph::ImageSize(x1, y1, xe, ye));
    graph::GetImage(x1, y1, xe, ye, block.data());
  };
  take(edges.top, b.x, b.y, x2, b.y);
  take(edges.right, x2, b.y, x2, y2);
  take(edges.bottom, b.x, y2, x2, y2);
  take(edges.left, b.x, b.y, b.x, y2);
}

void PutEdgesBack(const Box& b, const EdgeStore& edges) {
  graph::PutImage(b.x, b.y, edges.top.data(), graph::PutOp::kCopy);
  graph::PutImage(b.x + kBoxWidth, b.y, edges.right.data(), graph::PutOp::kCopy);
  graph::PutImage(b.x, b.y + kBoxHeight, edges.bottom.data(), graph::PutOp::kCopy);
  graph::PutImage(b.x, b.y, edges.left.data(), graph::PutOp::kCopy);
}

void DrawOutline(const Box& b) {
  graph::SetWriteMode(graph::WriteMode::kCopy);
  graph::Rectangle(b.x, b.y, b.x + kBoxWidth, b.y + kBoxHeight);
}

void MoveUp(Box& b) {
  for (int i = 0; i < kStepsPerKey; ++i)
    if (b.y > ImageTop) --b.y;
  if (b.y > b.win_y) return;
  for (int i = 0; i < kStepsPerKey; ++i) {
    if (b.y > ImageTop) {
      --b.win_y;
      SetDisplayOrigin(ImageLeft, b.win_y);
    }
  }
}

void MoveDown(Box& b) {
  for (int i = 0; i < kStepsPerKey; ++i)
    if (b.y < b.max_y - kBoxHeight) ++b.y;
  if (b.y + kBoxHeight <= SplitLine + ImageTop + kFollowMargin) return;
  for (int i = 0; i < kStepsPerKey; ++i) {
    if (b.y + kBoxHeight < b.max_y && b.win_y < MaxOriginY + ImageTop) {
      ++b.win_y;
      SetDisplayOrigin(ImageLeft, b.win_y);
    }
  }
}

void MoveBox(Box& b, std::uint8_t key) {
  switch (key) {
    case kKeyUp:
      return MoveUp(b);
    case kKeyDown:
      return MoveDown(b);
    case kKeyRight:
      for (int i = 0; i < kStepsPerKey; ++i)
        if (b.x < ImageLeft + b.max_x - kBoxWidth) ++b.x;
      return;
    case kKeyLeft:
      for (int i = 0; i < kStepsPerKey; ++i)
        if (b.x > ImageLeft) --b.x;
      return;
    default:
      return;  // the other codes from Up to Down redraw the box in place
  }
}

// The codes 200 to 208 (Up, PgUp, grey minus, Left, keypad centre, Right,
// grey plus, End, Down) take the box off and draw it again.
bool RedrawsBox(std::uint8_t key) {
  return key >= kKeyUp && key <= kKeyDown;
}

std::uint8_t SelectBox(Box& b, ZoomBlock& block) {
  const int colour = graph::GetColor();
  graph::SetColor(kBoxColour);
  b.x = kStartBoxX;
  b.y = kStartBoxY;
  b.win_y = ImageTop;
  EdgeStore edges;
  SaveEdges(b, edges);
  DrawOutline(b);

  std::uint8_t key = 0;
  do {
    key = UpperKey(ReadKeyCode());
    if (!RedrawsBox(key)) continue;
    PutEdgesBack(b, edges);
    MoveBox(b, key);
    SaveEdges(b, edges);
    DrawOutline(b);
  } while (key != kKeyEnter && key != kKeyEsc);

  PutEdgesBack(b, edges);
  DrawKeyMenu(0, 0, "");
  if (key != kKeyEsc) {
    DrawKeyMenu(0, 0, kWorkingMenu);
    PixelRow row;
    for (int i = 0; i < kBoxHeight; ++i) {
      ReadPixelRow(b.x, static_cast<std::uint16_t>(b.y + i),
                   static_cast<std::uint16_t>(b.x + kBoxWidth - 1), row);
      ZoomSlot& slot = block[static_cast<std::size_t>(i)];
      slot.count_minus_one = row.count_minus_one;
      slot.reserved = row.reserved;
      std::memcpy(slot.pixels.data(), row.pixels.data(), slot.pixels.size());
    }
  }
  graph::SetColor(colour);
  return key;
}

void DrawEnlargement(const Box& b, const ZoomBlock& block) {
  SetDisplayOrigin(ImageLeft, ImageTop);
  graph::ClearDevice();
  DrawKeyMenu(0, 0, kWorkingMenu);
  // Centred in the window that the origin (ImageLeft, ImageTop) shows:
  // columns 19 to 618, rows 49 to 448 on a VGA.
  const int x0 = (b.max_x - 2 * kBoxWidth) / 2;
  int y0 = ImageTop + ((b.max_y - MaxOriginY) - 2 * kBoxHeight) / 2;
  PixelRow row;
  for (const ZoomSlot& slot : block) {
    row.count_minus_one = slot.count_minus_one;
    row.reserved = slot.reserved;
    std::memcpy(row.pixels.data(), slot.pixels.data(), slot.pixels.size());
    WritePixelRowDouble(static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(y0), row);
    y0 += 2;
  }
}

bool EndsEnlargement(std::uint8_t key) {
  return key == kKeyEnter || key == 'H' || key == '~';
}

}  // namespace

std::uint8_t ZoomView() {
  if (DisplayKind == graph::kEgaDriver) return kKeyEsc;
  // Without its block the zoom cannot show anything: it ends as an
  // abandoned selection before it touches the page.
  const std::unique_ptr<ZoomBlock> block(new (std::nothrow) ZoomBlock);
  if (!block) return kKeyEsc;

  SetDisplayOrigin(ImageLeft, ImageTop);
  DrawKeyMenu(0, 0, kZoomMenu);
  Box box;
  box.max_x = graph::GetMaxX();
  box.max_y = graph::GetMaxY();
  std::uint8_t key = SelectBox(box, *block);
  if (key == kKeyEsc) return key;

  DrawEnlargement(box, *block);
  PageOverwritten = true;
  DrawKeyMenu(0, 0, kEnlargedMenu);
  // The plain key read: the Up arrow comes as 0 and its scan code 72, an
  // "H", and starts the hard copy as "H" does.
  PlainKeyReader keys;
  do {
    key = UpperKey(keys.Read());
  } while (!EndsEnlargement(key));
  if (key == 'H')
    CallHardCopy(ImageTop, static_cast<std::uint16_t>(kEnlargementPrintEnd - ImageTop),
                 HardCopyDither, TheReceiverParams.PrintNormal);
  return key;
}

}  // namespace orvex
