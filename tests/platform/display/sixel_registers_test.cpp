#include "platform/display/sixel_registers.h"

#include <gtest/gtest.h>

namespace orvex::display {
namespace {

TEST(SixelRegisters, EachColourGetsOneRegisterNumberedFromZero) {
  // Register 18 repeats 0's colour, 16 is new; a raster attribute ("1;1;8;6)
  // and the image's data pass unchanged.
  const std::string sixel =
      "\x1bP0;1;0q\"1;1;8;6#0;2;0;0;0#5;2;50;50;50#18;2;0;0;0#16;2;100;100;100"
      "#0!4~#18~~$#16??#5@-\x1b\\";
  EXPECT_EQ(CompactSixelRegisters(sixel),
            "\x1bP0;1;0q\"1;1;8;6#0;2;0;0;0#1;2;50;50;50#2;2;100;100;100"
            "#0!4~#0~~$#2??#1@-\x1b\\");
}

TEST(SixelRegisters, TextWithoutRegistersIsLeftAlone) {
  EXPECT_EQ(CompactSixelRegisters("\x1bPq#~~-\x1b\\"), "\x1bPq#~~-\x1b\\");
  EXPECT_EQ(CompactSixelRegisters(""), "");
}

}  // namespace
}  // namespace orvex::display
