/*
 * Checks the hook through which the screen asks for a hard copy: CallHardCopy gives true for
 * failure, hands its arguments to an installed function and fails again once the hook is emptied.
 */
#include <gtest/gtest.h>

#include "hard_copy_recorder.h"
#include "screen/hard_copy_hook.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

using test::HardCopyCall;
using test::HardCopyRecorder;

TEST(HardCopyHook, WithoutAPrinterInstalledTheHardCopyFails) {
  TheScreenState = {};
  EXPECT_TRUE(CallHardCopy(10, 790, true, false));
}

TEST(HardCopyHook, TheInstalledHardCopyGetsTheCallAndGivesItsResult) {
  TheScreenState = {};
  {
    HardCopyRecorder recorder;
    EXPECT_FALSE(CallHardCopy(10, 445, true, false));
    EXPECT_FALSE(CallHardCopy(10, 790, false, true));
    EXPECT_EQ(recorder.calls(),
              (std::vector<HardCopyCall>{{10, 445, true, false}, {10, 790, false, true}}));
  }
  // The recorder's destructor has installed an empty hook.
  EXPECT_TRUE(CallHardCopy(10, 790, true, false));
}

TEST(HardCopyHook, ResetTakesTheHardCopyAway) {
  // Returns false, so a call that still reached it would not fail.
  InstallHardCopy({[](void*, std::uint16_t, std::uint16_t, bool, bool) { return false; }, nullptr});
  TheScreenState = {};
  EXPECT_TRUE(CallHardCopy(10, 790, true, false));
}

}  // namespace
}  // namespace orvex
