// The basic controls on the headless screen: buttons and their hot keys,
// input-line editing, static text layout, radio buttons.
#include <gtest/gtest.h>

#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/radio_buttons.h"
#include "platform/tv/static_text.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

// These two commands are the ones RunForm records; cmOK and cmCancel are left to end the dialog.
constexpr Command cmPreset = 200;
constexpr Command cmOther = 201;

struct Form {
  // Owns the views that the pointers below refer to. Tests still read those views after RunForm,
  // so the dialog has to stay in the Form until they are done.
  std::unique_ptr<Dialog> dialog;
  InputLine* line = nullptr;
  RadioButtons* radio = nullptr;
  Button* preset = nullptr;
};

// An input line, a radio group and three buttons: "FAX ~1~20" (200),
// "~M~eteoSat" (201) and the default " O~k~".
Form MakeForm() {
  Form f;
  // Views are placed relative to the dialog. On screen a view's row is the dialog's 2, plus 1 for
  // the desktop's first row, plus its own; this is the 2 + 1 + n in the tests below.
  f.dialog = std::make_unique<Dialog>(Rect(4, 2, 74, 21), "Form");
  f.line = f.dialog->Insert(std::make_unique<InputLine>(Rect(3, 3, 30, 4), 10));
  f.radio = f.dialog->Insert(std::make_unique<RadioButtons>(
      Rect(3, 6, 30, 9), std::vector<std::string>{"~A~lpha", "~B~eta", "~G~amma"}));
  f.preset = f.dialog->Insert(
      std::make_unique<Button>(Rect(40, 2, 52, 4), "FAX ~1~20", cmPreset, bfNormal));
  f.dialog->Insert(std::make_unique<Button>(Rect(40, 5, 52, 7), "~M~eteoSat", cmOther, bfNormal));
  // Inserted last, because one test finds this button as the dialog's last child.
  f.dialog->Insert(std::make_unique<Button>(Rect(40, 14, 52, 16), " O~k~", cmOK, bfDefault));
  // The scripts count their Tabs from here: one leads to the radio group, two to the FAX button.
  f.dialog->FocusNext();  // the input line
  return f;
}

// Runs the form; the commands its buttons sent, in order.
std::vector<Command> RunForm(Form& form) {
  struct Listener : View {
    explicit Listener(std::vector<Command>& sent) : View(Rect(0, 0, 0, 0)), sent_(sent) {
      // The listener has an empty rectangle and never gets the focus; this option lets it receive
      // the commands all the same.
      options |= ofPostProcess;
    }
    void HandleEvent(Event& event) override {
      if (event.what == evCommand &&
          (event.message.command == cmPreset || event.message.command == cmOther)) {
        sent_.push_back(event.message.command);
        // Taking the command here keeps it from going further, so the dialog stays open for the
        // rest of the script.
        ClearEvent(event);
      }
    }
    std::vector<Command>& sent_;
  };
  std::vector<Command> sent;
  // The listener stays in the dialog and refers to the local vector, so a form is run once.
  form.dialog->Insert(std::make_unique<Listener>(sent));
  TestApp app;
  // The keys, clicks and checks were queued on the terminal beforehand and are played here in
  // order. A script therefore has to end with something that closes the dialog, such as Esc or the
  // OK button.
  app.desktop->ExecView(form.dialog);
  return sent;
}

TEST(Button, AltHotKeyPressesFromTheInputLineButPlainLettersAreTyped) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  term.Type("m1");            // typed into the line
  term.Key(GetAltCode('1'));  // FAX 120
  term.Key(GetAltCode('m'));  // MeteoSat
  term.Key(kbEnter);          // the default button
  // Enter pressed OK as well, but the listener does not record cmOK.
  EXPECT_EQ(RunForm(form), (std::vector<Command>{cmPreset, cmOther}));
  EXPECT_EQ(form.line->data, "m1");
}

TEST(Button, PlainHotKeysPressWhenTheFocusTakesNoLetters) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  term.Key(kbTab);  // the radio group
  term.Type("1");   // the group has no "1": the button does
  // Chooses Gamma, item 2, and sends no command, so the list below holds just the two buttons.
  term.Type("g");   // the group's own item
  term.Type("m");
  term.Key(kbEsc);
  EXPECT_EQ(RunForm(form), (std::vector<Command>{cmPreset, cmOther}));
  EXPECT_EQ(form.radio->value(), 2);
}

TEST(Button, SpaceAndClickPressTheFocusedButtonAndFocusTakesTheDefault) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  // Fetched before RunForm, which adds its listener after this button.
  Button* ok = static_cast<Button*>(form.dialog->children().back().get());
  term.Key(kbTab);
  term.Key(kbTab);  // FAX 120
  term.Then([&] {
    // The focused button takes over the default, so the Enter further down sends cmPreset a second
    // time.
    EXPECT_TRUE(form.preset->is_default());
    EXPECT_FALSE(ok->is_default());
    // The focused button is white on green, the idle ones black on green.
    EXPECT_EQ(term.At(4 + 40 + 2, 2 + 1 + 2).attr, 0x2F) << ScreenText(term);
  });
  term.Type(" ");
  term.Key(kbEnter);                    // presses the focused button, not OK
  term.Click({4 + 40 + 3, 2 + 1 + 5});  // MeteoSat, with the mouse
  term.Key(kbEsc);
  EXPECT_EQ(RunForm(form), (std::vector<Command>{cmPreset, cmPreset, cmOther}));
}

TEST(Button, ADisabledButtonDoesNothing) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  form.preset->SetState(sfDisabled, true);
  term.Key(GetAltCode('1'));
  term.Key(kbEsc);
  EXPECT_EQ(RunForm(form), std::vector<Command>{});
}

TEST(Button, DrawsItsFaceAndShadow) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  term.Then([&] {
    const int x = 4 + 40;
    const int y = 2 + 1 + 2;
    // The face takes eleven columns and the shadow's lower half block the twelfth. The row beneath
    // starts one column further right with upper half blocks, which gives the shadow its offset.
    // The tildes take up no column, so the hot key "1" stands at x + 6.
    EXPECT_EQ(term.Text(x, y, 12), "  FAX 120  \xDC");
    EXPECT_EQ(term.Text(x, y + 1, 12), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    EXPECT_EQ(term.At(x + 6, y).attr, 0x2E);  // the hot key, yellow on green
    EXPECT_EQ(term.At(x + 5, y).attr, 0x20);
  });
  term.Key(kbEsc);
  RunForm(form);
}

struct EditCase {
  const char* what;
  std::string initial;  // set as data: all selected
  std::vector<KeyDownEvent> keys;
  std::string text;
  // Column 0 is kept for the scroll arrow, so an empty line has its cursor at 1 and "new" leaves
  // it at 4.
  int cursor_column;  // on screen, from the line's left edge
};

KeyDownEvent K(KeyCode code, std::uint8_t shift = 0) {
  return {code, shift};
}
std::vector<KeyDownEvent> Typed(std::string_view text) {
  std::vector<KeyDownEvent> keys;
  // The cast keeps characters above 0x7F from turning negative where char is signed.
  for (const char c : text)
    keys.push_back(K(KeyForCharacter(static_cast<unsigned char>(c))));
  return keys;
}
std::vector<KeyDownEvent> Join(std::vector<KeyDownEvent> a, const std::vector<KeyDownEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class InputLineEditing : public testing::TestWithParam<EditCase> {};

TEST_P(InputLineEditing, GivesTheText) {
  const EditCase& c = GetParam();
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  form.line->SetText(c.initial);
  for (const KeyDownEvent& k : c.keys)
    term.Key(k.keyCode, k.shiftState);
  // Checked before Esc, while the dialog is still on screen and the cursor belongs to the line.
  term.Then([&] {
    EXPECT_EQ(form.line->data, c.text) << c.what;
    EXPECT_EQ(term.cursor().x - (4 + 3), c.cursor_column) << c.what;
    EXPECT_EQ(term.cursor().y, 2 + 1 + 3) << c.what;
  });
  term.Key(kbEsc);
  RunForm(form);
}

// In "Backspace and Del" the cursor starts after "abcd" and two Lefts bring it between b and c.
// Backspace then removes b and Del removes c, leaving "ad" with the cursor after the a, in column
// 2. In the Shift-Left case "cd" gets selected and X takes its place. The two numeric key codes in
// the overwrite case carry x and y in their low bytes.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputLineEditing,
    testing::Values(
        EditCase{"typing replaces the selected text", "old", Typed("new"), "new", 4},
        EditCase{"Home then typing inserts", "bcd", Join({K(kbHome)}, Typed("a")), "abcd", 2},
        EditCase{"End keeps the text", "abc", Join({K(kbEnd)}, Typed("d")), "abcd", 5},
        EditCase{"Backspace and Del", "abcd", {K(kbLeft), K(kbLeft), K(kbBack), K(kbDel)}, "ad", 2},
        EditCase{"Backspace removes the selection", "abc", {K(kbBack)}, "", 1},
        EditCase{"Ins switches to overwrite",
                 "abc",
                 {K(kbHome), K(kbIns), K(0x1E78), K(0x1E79)},
                 "xyc",
                 3},
        EditCase{"the maximum length holds", "", Typed("0123456789ABC"), "0123456789", 11},
        EditCase{"Shift-Left selects and typing replaces", "abcd",
                 Join({K(kbEnd), K(kbLeft, kbLeftShift), K(kbLeft, kbLeftShift)}, Typed("X")),
                 "abX", 4},
        EditCase{"Ctrl-Y clears", "abc", {K(kbCtrlY)}, "", 1},
        EditCase{"Left at the start stays", "", {K(kbLeft), K(kbBack)}, "", 1}));

TEST(InputLine, LongTextScrollsWithArrows) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  auto d = std::make_unique<Dialog>(Rect(10, 5, 40, 12), "Long");
  auto* line = d->Insert(std::make_unique<InputLine>(Rect(2, 2, 12, 3), 40));
  line->SetText("0123456789abcdefghij");
  term.Key(kbEnd);
  // The expected string is split after \x11 because the letters d, e and f would otherwise be read
  // as more hex digits of the escape.
  term.Then([&] {
    // Ten columns: the ◄ arrow, eight for the text (its last seven and the
    // cursor's blank), the arrow column.
    EXPECT_EQ(term.Text(12, 8, 10),
              "\x11"
              "defghij  ");
  });
  term.Key(kbHome);
  term.Then([&] { EXPECT_EQ(term.Text(12, 8, 10), " 01234567\x10"); });
  term.Key(kbEsc);
  TestApp app;
  app.desktop->ExecView(d);
}

TEST(InputLine, DataIsALengthByteAndTheCharacters) {
  InputLine line(Rect(0, 0, 20, 1), 5);
  EXPECT_EQ(line.DataSize(), 6u);
  std::array<std::byte, 6> rec{std::byte{9},   std::byte{'a'}, std::byte{'b'},
                               std::byte{'c'}, std::byte{'d'}, std::byte{'e'}};
  line.SetData(rec);  // a damaged length byte is taken as the field's
  EXPECT_EQ(line.data, "abcde");
  line.data = "xy";
  // The unused rest of the field is cleared: the 'c' that SetData read from byte 3 is 0
  // afterwards.
  line.GetData(rec);
  EXPECT_EQ(rec[0], std::byte{2});
  EXPECT_EQ(rec[1], std::byte{'x'});
  EXPECT_EQ(rec[3], std::byte{0});
}

TEST(InputLine, AClickPlacesTheCursorAndADragSelects) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  form.line->SetText("abcdef");
  const int x0 = 4 + 3 + 1;  // the first character's column
  const int y = 2 + 1 + 3;
  // The click drops the selection made by SetText and puts the cursor before the c, so X gives
  // "abXcdef". The drag then selects "ab", and the dash replaces it.
  term.Click({x0 + 2, y});
  term.Type("X");
  term.MouseDown({x0, y});
  term.MouseMove({x0 + 2, y});
  term.MouseUp({x0 + 2, y});
  term.Type("-");
  term.Then([&] { EXPECT_EQ(form.line->data, "-Xcdef"); });
  term.Key(kbEsc);
  RunForm(form);
}

struct LayoutCase {
  std::string text;
  int width;
  std::vector<std::string> lines;  // with their indents as blanks
};

class StaticTextLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(StaticTextLayout, LaysOutTheLines) {
  const LayoutCase& c = GetParam();
  std::vector<std::string> got;
  // The indent is turned into blanks so that one string comparison checks both the position and
  // the text.
  for (const TextLine& line : LayOutText(c.text, c.width))
    got.push_back(std::string(static_cast<std::size_t>(line.indent), ' ') + line.text);
  EXPECT_EQ(got, c.lines);
}

// A leading \x03 centres its line, with the odd blank going to the right: nine characters in 20
// columns get an indent of 5. It also holds for the lines made by wrapping, as " e" shows. A lone
// \r breaks the line, while \r\n counts as one break. A word wider than the field is cut at the
// width, and an empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(Text, StaticTextLayout,
                         testing::Values(LayoutCase{"one two three", 8, {"one two", "three"}},
                                         LayoutCase{"\x03"
                                                    "centre",
                                                    10,
                                                    {"  centre"}},
                                         LayoutCase{"\n\x03"
                                                    "Empty !!!",
                                                    20,
                                                    {"", "     Empty !!!"}},
                                         LayoutCase{"\x03"
                                                    "a b c d e",
                                                    3,
                                                    {"a b", "c d", " e"}},
                                         LayoutCase{"first\r\x03second", 10, {"first", "  second"}},
                                         LayoutCase{"crlf\r\nnext", 10, {"crlf", "next"}},
                                         LayoutCase{"abcdefghij", 4, {"abcd", "efgh", "ij"}},
                                         LayoutCase{"", 5, {""}}));

TEST(StaticText, DrawsCentredLinesInTheDialog) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  auto d = std::make_unique<Dialog>(Rect(18, 3, 62, 18), "About");
  d->Insert(std::make_unique<StaticText>(Rect(1, 1, 43, 11), "\n\x03ORVEX\n\n\x03Version 1.01"));
  term.Then([&] {
    // The text starts on screen row 5 with an empty line, so the title is on row 6. Five letters
    // in 42 columns leave 18 blanks on the left and 19 on the right.
    EXPECT_EQ(term.Text(19, 6, 42), std::string(18, ' ') + "ORVEX" + std::string(19, ' '))
        << ScreenText(term);
    EXPECT_EQ(term.Text(19, 8, 42), std::string(15, ' ') + "Version 1.01" + std::string(15, ' '));
    EXPECT_EQ(term.At(19, 6).attr, 0x70);
  });
  term.Key(kbEsc);
  TestApp app;
  app.desktop->ExecView(d);
}

TEST(RadioButtons, ArrowsHotKeysAndClicksChooseAndTheDataIs16Bits) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  Form form = MakeForm();
  const int x = 4 + 3;
  const int y = 2 + 1 + 6;
  term.Key(kbTab);
  term.Then([&] {
    EXPECT_EQ(term.Text(x, y, 12), " (\x07) Alpha  ");
    // The cursor stands on the mark between the brackets, not on the item's name.
    EXPECT_EQ(term.cursor(), (Point{x + 2, y}));
  });
  term.Key(kbDown);
  term.Then([&] {
    EXPECT_EQ(form.radio->value(), 1);
    EXPECT_EQ(term.Text(x, y + 1, 12), " (\x07) Beta   ");
    EXPECT_EQ(term.cursor(), (Point{x + 2, y + 1}));
  });
  term.Key(kbUp);
  // From Beta the first Up reaches Alpha and the second goes round to the last item.
  term.Key(kbUp);  // wraps to Gamma
  term.Then([&] { EXPECT_EQ(form.radio->value(), 2); });
  term.Click({x + 6, y + 1});
  term.Then([&] { EXPECT_EQ(form.radio->value(), 1); });
  term.Key(kbEsc);
  RunForm(form);
}

TEST(RadioButtons, ColumnsAndAValueBeyondTheItems) {
  RadioButtons r(Rect(0, 0, 44, 1), {"COM1", "COM2"});
  std::array<std::byte, 2> rec{std::byte{1}, std::byte{0}};
  r.SetData(rec);
  EXPECT_EQ(r.value(), 1);
  r.help_ctx = 1060;
  // The help context is the group's own number plus the index of the item, here 1060 + 1.
  EXPECT_EQ(r.GetHelpCtx(), 1061);
  rec = {std::byte{0x34}, std::byte{0x12}};  // a damaged record
  r.SetData(rec);
  // The record is a 16-bit number with its low byte first. A value beyond the items is kept as it
  // came and written back unchanged by GetData, while sel() still names an existing item.
  EXPECT_EQ(r.value(), 0x1234);
  EXPECT_EQ(r.sel(), 1);
  std::array<std::byte, 2> out{};
  r.GetData(out);
  EXPECT_EQ(out[0], std::byte{0x34});
  EXPECT_EQ(out[1], std::byte{0x12});
}

}  // namespace
}  // namespace orvex::tv::test
