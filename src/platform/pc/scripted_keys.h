// Keys typed by a script, for tests and demonstrations: each entry presses a
// key at a given machine time, or as soon as the program has taken every
// earlier key (the BIOS buffer and the keyboard are empty), so that a test
// can type Esc five seconds into a reception or answer a menu.
//
// The source adds itself to the machine when built and removes itself when
// destroyed; it must not outlive the machine.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/pc/event_source.h"
#include "platform/pc/machine_time.h"
#include "platform/pc/scan_codes.h"

namespace orvex::pc {

class Machine;

// An entry's time: at this machine time, or when the keyboard is free.
inline constexpr MachineTime kWhenKeyboardFree = -1;

enum class KeyAction : std::uint8_t { kStroke, kPress, kRelease };

struct ScriptedKey {
  MachineTime at = kWhenKeyboardFree;
  PcKey key;
  KeyAction action = KeyAction::kStroke;
};

class ScriptedKeys : public EventSource {
 public:
  // How often a waiting entry looks whether the keyboard is free.
  static constexpr MachineTime kPollInterval = 10 * kNanosPerMilli;

  ScriptedKeys(Machine& machine, std::vector<ScriptedKey> script);
  ~ScriptedKeys() override;
  ScriptedKeys(const ScriptedKeys&) = delete;
  ScriptedKeys& operator=(const ScriptedKeys&) = delete;

  // Appends entries; a timed entry earlier than the previous ones waits for
  // them.
  void Add(ScriptedKey entry);
  // Strokes for the characters of `text` (with Shift where needed), each
  // when the keyboard is free; characters no key types are left out.
  void AddText(const char* text);

  bool Done() const { return next_ >= script_.size(); }
  std::size_t KeysTyped() const { return next_; }

  MachineTime NextEventTime() const override { return next_time_; }
  void RunEvent() override;

 private:
  bool KeyboardFree() const;
  void Schedule();

  Machine& machine_;
  std::vector<ScriptedKey> script_;
  std::size_t next_ = 0;
  MachineTime next_time_ = kNever;
};

}  // namespace orvex::pc
