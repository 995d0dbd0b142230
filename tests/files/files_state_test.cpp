/*
 * Assigning a fresh FilesState to TheFilesState must also reset LastImageName and TheLineTransfer,
 * whose changes show in it; count_minus_one goes back to 639, not zero.
 */
#include "files/files_state.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(FilesState, AResetStateEqualsAFreshOne) {
  LastImageName = "/tmp/04071230.GIF";
  TheLineTransfer.row_cursor = 200;
  TheLineTransfer.progress = 190;
  TheLineTransfer.line.pixels[5] = 15;
  EXPECT_FALSE(TheFilesState == FilesState{});
  TheFilesState = {};
  EXPECT_TRUE(TheFilesState == FilesState{});
  EXPECT_EQ(LastImageName, "");
  EXPECT_EQ(TheLineTransfer.line.count_minus_one, 639);
}

}  // namespace
}  // namespace orvex
