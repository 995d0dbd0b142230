// Radio buttons: a group of items of which one is chosen, " (•) Item",
// laid out down the view's rows and then in further columns. The arrow keys
// move the choice, Space or a click chooses, an item's hot key chooses it
// from anywhere in the dialog. The data is the chosen item's index, 16 bits.
//
// The help context is the group's plus the index of the item under the
// cursor, so one group numbered 1060 gives 1060 and 1061 (per-item hints);
// a group with context 0 reports 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tv/view.h"

namespace orvex::tv {

class RadioButtons : public View {
 public:
  RadioButtons(const Rect& bounds, std::vector<std::string> items);

  void Draw() override;
  void HandleEvent(Event& event) override;
  std::size_t DataSize() override;
  void GetData(std::span<std::byte> rec) override;
  void SetData(std::span<const std::byte> rec) override;
  HelpCtx GetHelpCtx() override;
  Palette GetPalette() const override;

  const std::vector<std::string>& items() const { return items_; }
  std::uint16_t value() const { return value_; }
  // The item under the cursor.
  int sel() const { return sel_; }
  void SetValue(std::uint16_t value);

 protected:
  virtual void Press(int item);
  virtual void MovedTo(int item);

 private:
  int Count() const { return static_cast<int>(items_.size()); }
  int ColumnX(int item) const;
  int ItemAt(Point local) const;
  void MoveSel(int item);

  std::vector<std::string> items_;
  std::uint16_t value_ = 0;
  int sel_ = 0;
};

}  // namespace orvex::tv
