// The status line: the bottom row's keys and the hint. Which keys it shows
// follows the help context of the view in focus (of the view running the
// innermost modal loop, down its focus chain): the first definition whose
// range holds the context wins; none shows no keys. A shown key's code, or a
// click on it, becomes its command. The hint after the keys is Hint(context),
// empty unless a derived status line says otherwise.
//
//   std::vector<tv::StatusDef>{
//       {1000, 1001, {{"~Alt-X~ Exit", tv::kbAltX, tv::cmQuit}, {"~F10~ Menu", tv::kbF10,
//       tv::cmMenu}}}, {1300, 1300, {{"~Ins~ Insert", tv::kbIns, cmInsertEntry}}}}
#pragma once

#include <string>
#include <vector>

#include "platform/tv/view.h"

namespace orvex::tv {

struct StatusItem {
  std::string text;  // "~Alt-X~ Exit"; empty for a key that is not shown
  KeyCode key_code = kbNoKey;
  Command command = 0;
};

struct StatusDef {
  HelpCtx min = 0;
  HelpCtx max = 0;
  std::vector<StatusItem> items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;
  virtual std::string Hint(HelpCtx context);
  // Follows the help context of the view in focus.
  void Update();

  HelpCtx context() const { return context_; }
  // Separates the keys from the hint.
  static constexpr std::string_view kHintSeparator = "\xB3 ";

 private:
  void FindItems();
  const StatusItem* ItemAt(int x) const;

  std::vector<StatusDef> defs_;
  const std::vector<StatusItem>* items_ = nullptr;
  HelpCtx context_ = hcNoContext;
  bool known_ = false;
  const StatusItem* pressed_ = nullptr;
};

}  // namespace orvex::tv
