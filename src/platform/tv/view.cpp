/*
 * Gives every view its default behaviour and the services that depend on its place in the owner
 * chain. Events are fetched up that chain to the program, while coordinates and colours are worked
 * out by walking it from the view outwards. Changes of state, bounds or cursor only mark the
 * shared screen state dirty, and drawing happens later. Message goes the other way, calling a
 * receiver's handler directly and reporting who cleared the event.
 */
#include "platform/tv/view.h"

#include "platform/tv/draw_context.h"
#include "platform/tv/group.h"
#include "platform/tv/program.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {

View::View(const Rect& bounds) {
  Locate(bounds);
}

View::~View() = default;

void View::Draw() {
  DrawBuffer b;
  b.MoveChar(0, ' ', MapColor(1), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

// Without ofFirstClick the selecting click is cleared, so a derived handler that calls this first
// finds evNothing and does not act on it.
void View::HandleEvent(Event& event) {
  if (event.what == evMouseDown) {
    if (!GetState(sfSelected) && !GetState(sfDisabled) && (options & ofSelectable) != 0) {
      Select();
      if ((options & ofFirstClick) == 0) ClearEvent(event);
    }
  }
}

bool View::Valid(Command) {
  return true;
}

std::size_t View::DataSize() {
  return 0;
}

void View::GetData(std::span<std::byte>) {}

void View::SetData(std::span<const std::byte>) {}

HelpCtx View::GetHelpCtx() {
  return help_ctx;
}

Palette View::GetPalette() const {
  return {};
}

// The flags change before the owner hears of it, so ResetCurrent and the focus broadcast see the
// new state. The old visibility is kept to reset the current view only on a real change, not when
// a visible view is shown again.
void View::SetState(std::uint16_t flags, bool enable) {
  const bool was_visible = GetState(sfVisible);
  if (enable)
    state |= flags;
  else
    state &= static_cast<std::uint16_t>(~flags);
  DrawView();
  if (owner_ == nullptr) return;
  if ((flags & sfVisible) != 0 && was_visible != enable && (options & ofSelectable) != 0)
    owner_->ResetCurrent();
  if ((flags & sfFocused) != 0)
    Message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

void View::ChangeBounds(const Rect& bounds) {
  Locate(bounds);
}

Command View::Execute() {
  return cmCancel;
}

// Passes the command to the view running the modal loop. When that is this view, nothing happens
// here, so a view with a loop of its own has to override this to end it.
void View::EndModal(Command command) {
  View* top = TopView();
  if (top != nullptr && top != this) top->EndModal(command);
}

// The program != this test stops the program, which has no owner to ask, from calling itself
// without end.
void View::GetEvent(Event& event) {
  if (owner_ != nullptr) {
    owner_->GetEvent(event);
  } else if (Program* program = Tv().program; program != nullptr && program != this) {
    program->GetEvent(event);
  } else {
    event.what = evNothing;
  }
}

void View::PutEvent(const Event& event) {
  if (owner_ != nullptr) {
    owner_->PutEvent(event);
  } else if (Program* program = Tv().program; program != nullptr && program != this) {
    program->PutEvent(event);
  }
}

Rect View::GetBounds() const {
  return Rect(origin, origin + size);
}

Rect View::GetExtent() const {
  return Rect({0, 0}, size);
}

// Inverted bounds give a size of 0 rather than a negative one. The constructor relies on this too,
// which works because DrawView only sets a flag and calls nothing virtual.
void View::Locate(const Rect& bounds) {
  origin = bounds.a;
  size = {std::max(bounds.Width(), 0), std::max(bounds.Height(), 0)};
  DrawView();
}

void View::MoveTo(int x, int y) {
  Locate(Rect(x, y, x + size.x, y + size.y));
}

// Adds up the origins along the owner chain: a view at (2, 1) in a group at (10, 5) that has no
// owner puts local (0, 0) at (12, 6).
Point View::MakeGlobal(Point local) const {
  Point p = local + origin;
  for (const Group* g = owner_; g != nullptr; g = g->owner())
    p = p + g->origin;
  return p;
}

Point View::MakeLocal(Point global) const {
  return global - MakeGlobal({0, 0});
}

bool View::MouseInView(Point global) const {
  return GetExtent().Contains(MakeLocal(global));
}

// An edge moves only if its flag is set. With delta.x = 5, gfGrowHiX alone makes a 20-column view
// 25 wide, while gfGrowLoX and gfGrowHiX together shift it 5 columns at the same width.
Rect View::CalcBounds(Point delta) const {
  Rect r = GetBounds();
  if ((grow_mode & gfGrowLoX) != 0) r.a.x += delta.x;
  if ((grow_mode & gfGrowHiX) != 0) r.b.x += delta.x;
  if ((grow_mode & gfGrowLoY) != 0) r.a.y += delta.y;
  if ((grow_mode & gfGrowHiY) != 0) r.b.y += delta.y;
  return r;
}

void View::Select() {
  if ((options & ofSelectable) == 0 || owner_ == nullptr) return;
  owner_->SetCurrent(this);
}

void View::Show() {
  if (!GetState(sfVisible)) SetState(sfVisible, true);
}

void View::Hide() {
  if (GetState(sfVisible)) SetState(sfVisible, false);
}

void View::DrawView() {
  Tv().screen_dirty = true;
}

// The source is overwritten with this view because Message returns it as the one that dealt with
// the event.
void View::ClearEvent(Event& event) {
  event.what = evNothing;
  event.message.source = this;
}

// Events outside the mask are read and dropped, not queued again. The Ending test lets a drag
// finish when the program is shutting down and no release may come; the result is false then, as
// it is for a release.
bool View::MouseEvent(Event& event, std::uint16_t mask) {
  do {
    GetEvent(event);
    if (Program* program = Tv().program; program != nullptr && program->Ending()) return false;
  } while ((event.what & (mask | evMouseUp)) == 0);
  return event.what != evMouseUp;
}

void View::SetCursor(int x, int y) {
  cursor = {x, y};
  DrawView();
}

View* View::TopView() {
  if (View* top = Tv().top_view; top != nullptr) return top;
  for (View* v = this; v != nullptr; v = v->owner_)
    if (v->GetState(sfModal)) return v;
  return nullptr;
}

// Each non-empty palette turns the index into one for the next owner, counting from 1: index 3
// takes the third entry, which is then looked up further out. Empty palettes pass the index on
// unchanged, and what the outermost lookup yields is the attribute. An index of 0 or past a
// palette's end gives kErrorAttr.
Attr View::MapColor(std::uint8_t index) {
  std::uint8_t color = index;
  for (const View* v = this; v != nullptr; v = v->owner_) {
    const Palette palette = v->GetPalette();
    if (palette.empty()) continue;
    if (color == 0 || color > palette.size()) return kErrorAttr;
    color = palette[color - 1u];
    if (color == 0) return kErrorAttr;
  }
  return color;
}

// For 0x0201 the low byte of the result is the attribute of index 1 and the high byte that of
// index 2; a high index of 0 leaves the high byte 0.
AttrPair View::GetColor(std::uint16_t indexes) {
  const Attr low = MapColor(static_cast<std::uint8_t>(indexes & 0xFF));
  const auto high_index = static_cast<std::uint8_t>(indexes >> 8);
  const Attr high = high_index != 0 ? MapColor(high_index) : 0;
  return static_cast<AttrPair>((high << 8) | low);
}

void View::WriteLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
  WriteCells(*this, x, y, w, h, buffer.data(), 0);
}

// The handler runs before this returns, without passing through the event queue. A handler that
// acts but does not clear the event counts as not having dealt with it.
View* Message(View* receiver, std::uint16_t what, Command command, View* source) {
  if (receiver == nullptr) return nullptr;
  Event event;
  event.what = what;
  event.message = {command, source};
  receiver->HandleEvent(event);
  return event.what == evNothing ? event.message.source : nullptr;
}

}  // namespace orvex::tv
