/*
 * Plays a list of key actions into the emulated keyboard, one entry per event. Schedule turns the
 * entry at next_ into next_time_, and RunEvent performs that entry, advances next_ and schedules
 * the one after it. Once the source is registered, a change to script_ needs Schedule first and
 * machine_.Reschedule second, because the latter relies on an up-to-date next_time_.
 */
#include "platform/pc/scripted_keys.h"

#include <algorithm>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/keyboard_controller.h"
#include "platform/pc/machine.h"

namespace orvex::pc {

ScriptedKeys::ScriptedKeys(Machine& machine, std::vector<ScriptedKey> script)
    : machine_(machine), script_(std::move(script)) {
  Schedule();
  machine_.AddEventSource(this);
}

ScriptedKeys::~ScriptedKeys() {
  machine_.RemoveEventSource(this);
}

void ScriptedKeys::Add(ScriptedKey entry) {
  script_.push_back(entry);
  Schedule();
  machine_.Reschedule();
}

void ScriptedKeys::AddText(const char* text) {
  for (; *text; ++text) {
    KeyStroke stroke;
    if (!KeyForCharacter(*text, stroke)) continue;
    if (stroke.shift) script_.push_back({kWhenKeyboardFree, keys::kLeftShift, KeyAction::kPress});
    // Time 0 has passed already, so Schedule clamps it to now and the stroke follows the Shift
    // press without waiting for a free keyboard.
    script_.push_back({stroke.shift ? 0 : kWhenKeyboardFree, stroke.key, KeyAction::kStroke});
    if (stroke.shift) script_.push_back({0, keys::kLeftShift, KeyAction::kRelease});
  }
  Schedule();
  machine_.Reschedule();
}

bool ScriptedKeys::KeyboardFree() const {
  return machine_.keyboard().Idle() && machine_.bios_data().KeyBufferEmpty();
}

void ScriptedKeys::Schedule() {
  if (Done()) {
    // RunEvent indexes script_ unchecked and relies on kNever to keep it from running here.
    next_time_ = kNever;
    return;
  }
  const MachineTime at = script_[next_].at;
  if (at == kWhenKeyboardFree) {
    next_time_ = KeyboardFree() ? machine_.Now() : machine_.Now() + kPollInterval;
  } else {
    next_time_ = std::max(at, machine_.Now());
  }
}

void ScriptedKeys::RunEvent() {
  const ScriptedKey& entry = script_[next_];
  // The time may come from a poll, so the condition is tested again; a busy keyboard leaves next_
  // where it is.
  if (entry.at == kWhenKeyboardFree && !KeyboardFree()) {
    next_time_ = machine_.Now() + kPollInterval;
    return;
  }
  KeyboardController& keyboard = machine_.keyboard();
  switch (entry.action) {
    case KeyAction::kStroke:
      keyboard.StrokeKey(entry.key);
      break;
    case KeyAction::kPress:
      keyboard.PressKey(entry.key);
      break;
    case KeyAction::kRelease:
      keyboard.ReleaseKey(entry.key);
      break;
  }
  ++next_;
  Schedule();
}

}  // namespace orvex::pc
