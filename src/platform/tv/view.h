// The view: a rectangle of the text screen that draws itself, handles
// events and checks whether it may be left (Valid). Every control, dialog,
// the desktop, the menus and the status line are views; groups hold them.
//
// A view never draws on its own account: DrawView asks for a screen update,
// and once per pass of the event loop the framework has every visible view
// Draw itself into the screen's cells, back to front, each clipped to its
// owners, and sends the cells that changed to the terminal. So Draw paints
// the whole view from its state, with WriteLine, which works only inside
// Draw.
//
// Colours are palette indexes (palette.h); MapColor turns one into an
// attribute through the owners' palettes.
//
// Data transfer: a control with a value reports DataSize() bytes and copies
// them with GetData / SetData; a group hands each of its views, in insertion
// order, its slice of one record, so a dialog's controls in insertion order
// match the record's fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/tv/cell.h"
#include "platform/tv/commands.h"
#include "platform/tv/draw_buffer.h"
#include "platform/tv/event.h"
#include "platform/tv/geometry.h"
#include "platform/tv/palette.h"

namespace orvex::tv {

class Group;

// State flags.
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;  // block cursor (overwrite mode)
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;  // the current view of its owner
inline constexpr std::uint16_t sfFocused = 0x0040;   // selected, and every owner focused
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;

// Options.
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofFirstClick = 0x0004;   // the click that selects also acts
inline constexpr std::uint16_t ofPreProcess = 0x0010;   // sees focused events before the focus
inline constexpr std::uint16_t ofPostProcess = 0x0020;  // and after it
inline constexpr std::uint16_t ofCenterX = 0x0100;      // centred in the owner when inserted
inline constexpr std::uint16_t ofCenterY = 0x0200;
inline constexpr std::uint16_t ofCentered = ofCenterX | ofCenterY;

// Grow modes: which edges follow the owner's right and bottom edges when the
// owner changes size (a larger terminal).
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  virtual void Draw();
  virtual void HandleEvent(Event& event);
  // Whether the view agrees to `command` ending its dialog (cmValid: whether
  // it may be used at all).
  virtual bool Valid(Command command);
  virtual std::size_t DataSize();
  virtual void GetData(std::span<std::byte> rec);
  virtual void SetData(std::span<const std::byte> rec);
  virtual HelpCtx GetHelpCtx();
  virtual Palette GetPalette() const;
  virtual void SetState(std::uint16_t flags, bool enable);
  virtual void ChangeBounds(const Rect& bounds);
  // The modal loop of ExecView; a plain view has none and returns cmCancel.
  virtual Command Execute();
  virtual void EndModal(Command command);
  // The next event, from the program's queue or the terminal; the idle hook
  // runs while there is none.
  virtual void GetEvent(Event& event);
  // An event for the next GetEvent (queued behind earlier ones).
  virtual void PutEvent(const Event& event);

  Group* owner() const { return owner_; }
  Rect GetBounds() const;  // in the owner's cells
  Rect GetExtent() const;  // (0, 0)-(width, height)
  void Locate(const Rect& bounds);
  void MoveTo(int x, int y);
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool MouseInView(Point global) const;
  // The new bounds after the owner grew by `delta`, by the grow mode.
  Rect CalcBounds(Point delta) const;

  bool GetState(std::uint16_t flags) const { return (state & flags) == flags; }
  void Select();
  void Show();
  void Hide();
  // Asks for this view to be drawn again at the next screen update.
  void DrawView();
  void ClearEvent(Event& event);
  // Follows the mouse while a button is held: gets events until one of
  // `mask` or the button's release; true for one of `mask`.
  bool MouseEvent(Event& event, std::uint16_t mask);
  void SetCursor(int x, int y);
  // The view that runs the innermost modal loop.
  View* TopView();

  // Colours and output, for Draw.
  Attr MapColor(std::uint8_t index);
  // Two palette indexes (low and high byte) as two attributes.
  AttrPair GetColor(std::uint16_t indexes);
  // The first `w` cells of `buffer` on each of `h` rows from (x, y).
  void WriteLine(int x, int y, int w, int h, const DrawBuffer& buffer);

  Point origin;
  Point size;
  Point cursor;
  std::uint8_t grow_mode = 0;
  std::uint16_t state = sfVisible;
  std::uint16_t options = 0;
  std::uint16_t event_mask = evMouseDown | evKeyDown | evCommand;
  HelpCtx help_ctx = hcNoContext;

 private:
  friend class Group;
  Group* owner_ = nullptr;
};

// Hands `receiver` an event made on the spot; returns the view that dealt
// with it (the event's source after clearing), or nullptr when none did.
View* Message(View* receiver, std::uint16_t what, Command command, View* source);

}  // namespace orvex::tv
