// Dialogs: data transfer of a record slice through radio buttons, an input
// line and a custom 32-bit line; cancel leaving the record; validity keeping
// the dialog open; a message box over a dialog; Esc, Enter and the close
// icon.
#include "platform/tv/dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tv/button.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/managers.h"
#include "platform/tv/message_box.h"
#include "platform/tv/radio_buttons.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

// A number line as a program would derive one: 32-bit data, right-aligned
// decimal text, valid only between 1000 and 2000.
class NumberLine : public InputLine {
 public:
  explicit NumberLine(const Rect& bounds) : InputLine(bounds, 7) {}
  std::size_t DataSize() override { return sizeof(std::int32_t); }
  void GetData(std::span<std::byte> rec) override {
    const std::int32_t value = std::atoi(data.c_str());
    std::memcpy(rec.data(), &value, sizeof value);
  }
  void SetData(std::span<const std::byte> rec) override {
    std::int32_t value = 0;
    std::memcpy(&value, rec.data(), sizeof value);
    std::string text = std::to_string(value);
    SetText(std::string(7 - std::min<std::size_t>(text.size(), 7), ' ') + text);
  }
  bool Valid(Command command) override {
    if (command == cmValid) return true;
    const int value = std::atoi(data.c_str());
    return value > 1000 && value < 2000;
  }
};

#pragma pack(push, 1)
struct Record {
  std::uint16_t before = 0xAAAA;  // not the dialog's
  std::uint16_t port = 1;
  std::uint8_t path[21] = {};  // length byte + 20 characters
  std::int32_t number = 1500;
  std::uint16_t after = 0x5555;  // not the dialog's either
};
#pragma pack(pop)

// A packed field by value (a reference to it could be misaligned).
template <class T>
T Copy(T field) {
  return field;
}

std::span<std::byte> Slice(Record& r) {
  return std::as_writable_bytes(std::span(&r, 1)).subspan(2, sizeof(Record) - 4);
}

std::unique_ptr<Dialog> RecordDialog() {
  auto d = std::make_unique<Dialog>(Rect(10, 3, 60, 18), "Record");
  auto* port = d->Insert(std::make_unique<RadioButtons>(
      Rect(3, 3, 40, 4), std::vector<std::string>{"~C~OM1", "C~O~M2"}));
  d->Insert(std::make_unique<Label>(Rect(2, 2, 20, 3), "~P~ort", port));
  auto* path = d->Insert(std::make_unique<InputLine>(Rect(3, 6, 40, 7), 20));
  d->Insert(std::make_unique<Label>(Rect(2, 5, 20, 6), "P~a~th", path));
  auto* number = d->Insert(std::make_unique<NumberLine>(Rect(3, 9, 13, 10)));
  d->Insert(std::make_unique<Label>(Rect(2, 8, 20, 9), "~N~umber", number));
  d->Insert(std::make_unique<Button>(Rect(3, 11, 13, 13), "O~k~", cmOK, bfDefault));
  d->Insert(std::make_unique<Button>(Rect(15, 11, 27, 13), "Cancel", cmCancel, bfNormal));
  d->FocusNext();
  return d;
}

TEST(DialogData, SetDataShowsTheSliceAndGetDataReadsItBack) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Record rec;
  rec.path[0] = 4;
  std::memcpy(rec.path + 1, "/tmp", 4);
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, 7, "( ) COM1  (\x07) COM2")) << term.Row(7);
    EXPECT_TRUE(RowHas(term, 10, " /tmp ")) << term.Row(10);
    EXPECT_TRUE(RowHas(term, 13, "   1500 ")) << term.Row(13);
  });
  term.Key(kbLeft);           // COM1
  term.Key(GetAltCode('a'));  // the path line, all selected
  term.Type("/srv/fax");
  term.Key(GetAltCode('n'));
  term.Type("1234");
  term.Key(kbEnter);  // the default button
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(RecordDialog(), Slice(rec)), cmOK);
  EXPECT_EQ(Copy(rec.before), 0xAAAA);
  EXPECT_EQ(Copy(rec.port), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.path + 1), rec.path[0]), "/srv/fax");
  EXPECT_EQ(rec.path[9], 0);  // the rest of the field is cleared
  EXPECT_EQ(Copy(rec.number), 1234);
  EXPECT_EQ(Copy(rec.after), 0x5555);
}

TEST(DialogData, CancelLeavesTheRecord) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Record rec;
  const Record before = rec;
  term.Key(kbRight);
  term.Key(GetAltCode('n'));
  term.Type("1999");
  term.Key(kbEsc);
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(RecordDialog(), Slice(rec)), cmCancel);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

TEST(DialogData, TheSliceHoldsTheControlsInInsertionOrder) {
  auto d = RecordDialog();
  EXPECT_EQ(d->DataSize(), 2u + 21u + 4u);
  Record rec;
  rec.port = 1;
  rec.number = 1777;
  d->SetData(Slice(rec));
  Record out;
  out.before = 0;
  out.port = 7;
  out.number = 0;
  d->GetData(Slice(out));
  EXPECT_EQ(Copy(out.port), 1);
  EXPECT_EQ(Copy(out.number), 1777);
  EXPECT_EQ(Copy(out.before), 0);
}

TEST(DialogValidity, AnInvalidControlKeepsTheDialogOpenUntilMended) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Record rec;
  rec.number = 0;
  term.Key(kbEnter);  // 0 is refused: no message, the dialog stays
  term.Then([&] { EXPECT_TRUE(RowHas(term, 4, " Record ")); });
  term.Key(GetAltCode('n'));
  term.Type("1100");
  term.Key(GetAltCode('k'));  // OK's hot key, from the number line
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(RecordDialog(), Slice(rec)), cmOK);
  EXPECT_EQ(Copy(rec.number), 1100);
}

TEST(DialogValidity, CancelNeedsNoConsent) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Record rec;
  rec.number = 0;
  term.Key(kbEnter);
  term.Key(kbEsc);
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(RecordDialog(), Slice(rec)), cmCancel);
}

TEST(DialogValidity, ValidViewRefusesAnInvalidViewAndLowMemory) {
  HeadlessTerminal term;
  ScopedTerminal use(term);

  struct Refusing : Dialog {
    Refusing() : Dialog(Rect(0, 0, 20, 5), "No") {}
    bool Valid(Command) override { return false; }
  };
  struct CountingApp : TestApp {
    void OutOfMemory() override { ++out_of_memory; }
    int out_of_memory = 0;
  };
  CountingApp app;
  EXPECT_EQ(app.ValidView(std::make_unique<Refusing>()), nullptr);
  EXPECT_EQ(app.out_of_memory, 0);
  EXPECT_NE(app.ValidView(RecordDialog()), nullptr);
  ReleaseSafetyPool();
  EXPECT_TRUE(LowMemory());
  EXPECT_EQ(app.ValidView(RecordDialog()), nullptr);
  EXPECT_EQ(app.out_of_memory, 1);
  EXPECT_EQ(app.ExecuteDialog(RecordDialog()), cmCancel);
  EXPECT_EQ(app.out_of_memory, 2);
  // Coming back from a graphics screen takes the pool again.
  Application::Suspend();
  Application::Resume();
  EXPECT_FALSE(LowMemory());
}

TEST(DialogModal, AMessageBoxOverADialogReturnsToTheDialog) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  struct AskingDialog : Dialog {
    AskingDialog() : Dialog(Rect(5, 2, 70, 20), "Outer") {
      Insert(std::make_unique<Button>(Rect(3, 3, 15, 5), "~A~sk", 300, bfNormal));
      Insert(std::make_unique<Button>(Rect(3, 6, 15, 8), "O~K~", cmOK, bfDefault));
      FocusNext();
    }
    void HandleEvent(Event& event) override {
      Dialog::HandleEvent(event);
      if (event.what == evCommand && event.message.command == 300) {
        answers.push_back(MessageBox("\x03Really?", mfConfirmation | mfOKCancel));
        ClearEvent(event);
      }
    }
    std::vector<Command> answers;
  };
  term.Key(GetAltCode('a'));
  term.Then([&] {
    // The box lies centred on the desktop over the dialog, whose frame turns
    // single.
    EXPECT_TRUE(RowHas(term, 8, " Confirm ")) << ScreenText(term);
    EXPECT_TRUE(RowHas(term, 10, "Really?"));
    EXPECT_TRUE(RowHas(term, 3, "\xDA\xC4")) << term.Row(3);
  });
  term.Key(kbTab);
  term.Key(kbEnter);  // Cancel has the focus, so it is the default now
  term.Key(GetAltCode('a'));
  term.Key(kbEnter);  // OK
  term.Then([&] {
    EXPECT_FALSE(RowHas(term, 8, " Confirm "));
    EXPECT_TRUE(RowHas(term, 3, "\xC9\xCD")) << term.Row(3);
  });
  term.Key(GetAltCode('k'));  // Enter would press Ask again: the focused button is the default
  TestApp app;
  auto outer = std::make_unique<AskingDialog>();
  AskingDialog* raw = outer.get();
  std::unique_ptr<AskingDialog> kept = std::move(outer);
  EXPECT_EQ(app.desktop->ExecView(kept), cmOK);
  EXPECT_EQ(raw->answers, (std::vector<Command>{cmCancel, cmOK}));
  EXPECT_TRUE(term.script_done());
}

TEST(DialogModal, TheCloseIconCancels) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Then([&] { EXPECT_EQ(term.Text(12, 4, 3), "[\xFE]"); });
  term.Click({13, 4});
  TestApp app;
  EXPECT_EQ(app.ExecuteDialog(RecordDialog()), cmCancel);
}

TEST(DialogModal, DraggingTheTopRowMovesTheDialog) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.MouseDown({30, 4});
  term.MouseMove({25, 6});
  term.MouseUp({25, 6});
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, 6, " Record ")) << term.Row(6);
    EXPECT_EQ(term.At(5, 6).ch, 0xC9);
  });
  term.Key(kbEsc);
  TestApp app;
  app.ExecuteDialog(RecordDialog());
}

}  // namespace
}  // namespace orvex::tv::test
