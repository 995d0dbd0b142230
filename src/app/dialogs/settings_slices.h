// The slices of the settings record that the three settings dialogs exchange
// with their controls. Each is a run of whole fields in the order of its
// dialog's controls, so the dialog's data transfer reads and writes exactly
// those bytes and nothing beside them.
#pragma once

#include <cstddef>
#include <span>

#include "settings/settings_record.h"

namespace orvex {

struct RecordSlice {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// SerialPortIndex, PrinterIndex, InternalClock: bytes 0 to 7.
inline constexpr RecordSlice kHardwareSlice{offsetof(SettingsRecord, SerialPortIndex),
                                            offsetof(SettingsRecord, LinesPerMinuteIndex)};
// The nine receiver choices, LinesPerMinuteIndex to PhasingIndex: bytes 8 to 25.
inline constexpr RecordSlice kReceiverSlice{
    offsetof(SettingsRecord, LinesPerMinuteIndex),
    offsetof(SettingsRecord, BufferPath) - offsetof(SettingsRecord, LinesPerMinuteIndex)};
// BufferPath, SavingFormatIndex, PrinterFormatIndex: bytes 26 to 109.
inline constexpr RecordSlice kPreferencesSlice{
    offsetof(SettingsRecord, BufferPath),
    offsetof(SettingsRecord, BlackFrequency) - offsetof(SettingsRecord, BufferPath)};

static_assert(kHardwareSlice.offset == 0 && kHardwareSlice.size == 8);
static_assert(kReceiverSlice.offset == 8 && kReceiverSlice.size == 18);
static_assert(kPreferencesSlice.offset == 26 && kPreferencesSlice.size == 84);

inline std::span<std::byte> SliceOf(SettingsRecord& settings, RecordSlice slice) {
  return std::as_writable_bytes(std::span(&settings, 1)).subspan(slice.offset, slice.size);
}

}  // namespace orvex
