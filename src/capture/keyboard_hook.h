// The capture run's own keyboard interrupt handler: it records the scan code
// of the last key pressed for the capture loop, which looks at it once per
// received line. No key reaches the BIOS keyboard buffer while it is
// installed.
#pragma once

#include <cstdint>

namespace orvex {

struct KeyboardHookState {
  std::uint8_t key_flag = 0;   // set by the hook, cleared by TakeCapturedKey
  std::uint8_t scan_code = 0;  // the last key press recorded
  bool operator==(const KeyboardHookState&) const = default;
};

// Scan codes the capture reacts to.
inline constexpr std::uint8_t kScanEsc = 0x01;
inline constexpr std::uint8_t kScanR = 0x13;
inline constexpr std::uint8_t kScanEnter = 0x1C;
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanRight = 0x4D;

// Clears the key flag and the scan code, saves vector 9, installs the hook.
void InstallKeyboardHook();
// Clears the key flag and the scan code and puts the saved vector 9 back.
void RemoveKeyboardHook();
// Clears the key flag, then returns the last recorded scan code.
std::uint8_t TakeCapturedKey();
// The handler on vector 9.
void KeyboardHook(void* context);

}  // namespace orvex
