/*
 * Runs an immediate-mode GUI, in which each call draws a control and returns its result at once.
 * BeginFrame stores the frame's input and BeginPass then resets the ids and the stacks of origins
 * and layout groups, before any control is called. A control makes its rectangle absolute, tests
 * the pointer against it and emits boxes and text, which are turned from y down to y up on the way
 * out. What outlasts a pass is kept by id: the control holding the touch, the focused text field
 * and the windows being dragged.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/ui/UiPaint.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr float kSpacing = 4;
constexpr int kDefaultFontSize = 14;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

GuiStyle Style(Color background, TextAnchor alignment, bool wrap) {
  GuiStyle s;
  s.background = background;
  s.alignment = alignment;
  s.wordWrap = wrap;
  return s;
}

void PopLastCharacter(std::string& text) {
  if (text.empty()) return;
  // Back over one UTF-8 character: continuation bytes are 10xxxxxx.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
}

}  // namespace

GuiSkin::GuiSkin()
    : box(Style({0, 0, 0, 0.5f}, TextAnchor::UpperCenter, false)),
      button(Style({0.3f, 0.3f, 0.3f, 0.9f}, TextAnchor::MiddleCenter, false)),
      label(Style(Color::Clear(), TextAnchor::UpperLeft, true)),
      textField(Style({0.1f, 0.1f, 0.1f, 0.9f}, TextAnchor::MiddleLeft, false)),
      textArea(Style({0.1f, 0.1f, 0.1f, 0.9f}, TextAnchor::UpperLeft, true)),
      window(Style({0.15f, 0.15f, 0.15f, 0.9f}, TextAnchor::UpperCenter, false)) {}

void GuiState::BeginFrame(Vector2 screenSize, bool hasPointer, Vector2 pointer, bool pressed, bool released,
                          std::string typed, int backspaces) {
  // A control keeps the touch through the frame it lifts in; the next frame starts afresh.
  if (released_ || !hasPointer_) hot_ = 0;
  // Stored only after the test above, which needs the release and pointer of the frame before.
  screen_ = screenSize;
  hasPointer_ = hasPointer;
  pointer_ = pointer;
  pressed_ = pressed;
  released_ = released;
  typed_ = std::move(typed);
  backspaces_ = backspaces;
  // A pointer that disappears without a release must end the drags too.
  for (auto& [id, drag] : windows_)
    if (!hasPointer_) drag.dragging = false;
}

void GuiState::BeginPass(RenderBackend* backend) {
  backend_ = backend;
  // Ids follow the order of calls, so a control must be called in the same order in each pass to
  // be recognised as the one in hot_ or focus_.
  lastId_ = 0;
  origins_.clear();
  groups_.clear();
  groups_.push_back(Group{{0, 0, screen_.x, screen_.y}, false, {}, {}, true});
  draw_.Clear();
}

Rect GuiState::Absolute(Rect r) const {
  Vector2 o = Origin();
  return {r.x + o.x, r.y + o.y, r.width, r.height};
}

// Left and top edges count as inside, right and bottom do not, so a point on the edge shared by
// two neighbours falls in just one.
bool GuiState::PointerIn(Rect r) const {
  return hasPointer_ && pointer_.x >= r.x && pointer_.x < r.xMax() && pointer_.y >= r.y && pointer_.y < r.yMax();
}

Vector2 GuiState::Measure(const std::string& text, const GuiStyle& style, float wrapWidth) const {
  int size = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
  return PreferredTextSize(text, {}, size, FontStyle::Normal, style.wordWrap ? wrapWidth : 0);
}

void GuiState::DrawBox(Rect r, const GuiStyle&, Color background) {
  if (background.a <= 0) return;
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Box;
  float h = screen_.y;
  // Clockwise from the lower-left corner, y up: on a screen 600 high, a box at y 10 with height 20
  // spans 570 to 590.
  item.corners = {Vector2{r.x, h - r.yMax()}, Vector2{r.x, h - r.y}, Vector2{r.xMax(), h - r.y},
                  Vector2{r.xMax(), h - r.yMax()}};
  item.color = Multiply(background, color);
  Emit(std::move(item));
}

void GuiState::DrawText(Rect r, const std::string& text, const GuiStyle& style) {
  if (text.empty()) return;
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  float h = screen_.y;
  float p = style.padding;
  Rect inner{r.x + p, r.y + p, std::max(0.0f, r.width - 2 * p), std::max(0.0f, r.height - 2 * p)};
  item.corners = {Vector2{inner.x, h - inner.yMax()}, Vector2{inner.x, h - inner.y}, Vector2{inner.xMax(), h - inner.y},
                  Vector2{inner.xMax(), h - inner.yMax()}};
  item.color = Multiply(style.textColor, color);
  item.text = text;
  item.fontSize = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
  item.alignment = style.alignment;
  item.wrap = style.wordWrap;
  Emit(std::move(item));
}

void GuiState::Emit(UiDrawItem item) {
  // Immediate: what a screen draws later in its OnGui lies over what it drew before.
  if (backend_) PaintUi(*backend_, item);
  // The move gives the item away, so it comes after painting. Without a backend the item is only
  // recorded.
  draw_.Add(std::move(item));
}

// The first control called under a fresh press takes the touch, and the others then find hot_ set.
// A click needs the release to fall inside that same control, so sliding off before lifting
// cancels it.
std::pair<bool, bool> GuiState::Press(int id, Rect r) {
  bool inside = PointerIn(r);
  if (pressed_ && inside && hot_ == 0) hot_ = id;
  bool held = hot_ == id && inside && hasPointer_;
  bool clicked = released_ && hot_ == id && inside;
  return {held, clicked};
}

// An explicit size wins over the style's fixed size, and only then is the text measured. With no
// width given, a horizontal group fits the text plus padding, while a vertical one fills its
// width. Each call uses up space in the group, so ask once per control.
Rect GuiState::LayoutRect(const GuiStyle& style, const std::string& text, GuiSize size) {
  Group& g = groups_.back();
  float width = size.width > 0 ? size.width : style.fixedWidth;
  float height = size.height > 0 ? size.height : style.fixedHeight;
  if (width <= 0 || height <= 0) {
    Vector2 m = Measure(text, style, g.rect.width);
    if (width <= 0) width = g.horizontal ? m.x + 2 * style.padding : g.rect.width - g.cursor.x;
    if (height <= 0) height = m.y + 2 * style.padding;
  }
  Rect r{g.rect.x + g.cursor.x, g.rect.y + g.cursor.y, width, height};
  Advance(g, width, height);
  return r;
}

// The cursor includes a trailing gap and the extent leaves it out: widths 50 and 30 in a row move
// the cursor to 54 and 88, with an extent of 84.
void GuiState::Advance(Group& g, float width, float height) {
  if (g.horizontal) {
    g.cursor.x += width + kSpacing;
    g.extent = {g.cursor.x - kSpacing, std::max(g.extent.y, height)};
  } else {
    g.cursor.y += height + kSpacing;
    g.extent = {std::max(g.extent.x, width), g.cursor.y - kSpacing};
  }
}

// The edited text is returned and not stored, so the caller must pass it in again at the next
// call.
std::string GuiState::EditText(int id, Rect r, const std::string& text, const GuiStyle& style, bool multiline) {
  bool inside = PointerIn(r);
  if (pressed_) {
    // A press elsewhere clears the focus only if this field has it, so a field called earlier in
    // the pass keeps what it just took.
    if (inside) focus_ = id;
    else if (focus_ == id) focus_ = 0;
  }
  std::string out = text;
  if (focus_ == id) {
    // Backspaces act on the old text before typing is added: "abc" with one backspace and a typed
    // "d" becomes "abd".
    for (int i = 0; i < backspaces_; ++i) PopLastCharacter(out);
    for (char c : typed_)
      if (multiline || (c != '\n' && c != '\r')) out += c;
  }
  DrawBox(r, style, style.background);
  DrawText(r, out, style);
  return out;
}

// ---------------------------------------------------------------- Gui

GuiState& Gui::State() { return UiSystem::Of(World::Current()).gui(); }
GuiSkin& Gui::skin() { return State().skin; }
Color Gui::color() { return State().color; }
void Gui::SetColor(Color color) { State().color = color; }

void Gui::Box(Rect rect, const std::string& text) {
  GuiState& s = State();
  Rect r = s.Absolute(rect);
  s.DrawBox(r, s.skin.box, s.skin.box.background);
  s.DrawText(r, text, s.skin.box);
}

void Gui::Label(Rect rect, const std::string& text) { Label(rect, text, State().skin.label); }

void Gui::Label(Rect rect, const std::string& text, const GuiStyle& style) {
  GuiState& s = State();
  Rect r = s.Absolute(rect);
  s.DrawBox(r, style, style.background);
  s.DrawText(r, text, style);
}

bool Gui::Button(Rect rect, const std::string& text) { return Button(rect, text, State().skin.button); }

bool Gui::Button(Rect rect, const std::string& text, const GuiStyle& style) {
  GuiState& s = State();
  Rect r = s.Absolute(rect);
  auto [held, clicked] = s.Press(s.NextId(), r);
  Color bg = style.background;
  if (held) bg = {std::min(1.0f, bg.r + 0.2f), std::min(1.0f, bg.g + 0.2f), std::min(1.0f, bg.b + 0.2f), bg.a};
  s.DrawBox(r, style, bg);
  s.DrawText(r, text, style);
  return clicked;
}

bool Gui::RepeatButton(Rect rect, const std::string& text) {
  GuiState& s = State();
  Rect r = s.Absolute(rect);
  auto [held, clicked] = s.Press(s.NextId(), r);
  s.DrawBox(r, s.skin.button, s.skin.button.background);
  s.DrawText(r, text, s.skin.button);
  // True in each pass while the touch stays inside, where Button waits for the release.
  return held;
}

std::string Gui::TextField(Rect rect, const std::string& text) {
  GuiState& s = State();
  return s.EditText(s.NextId(), s.Absolute(rect), text, s.skin.textField, false);
}

std::string Gui::TextArea(Rect rect, const std::string& text) {
  GuiState& s = State();
  return s.EditText(s.NextId(), s.Absolute(rect), text, s.skin.textArea, true);
}

// Returns the rectangle, moved if dragged; the caller must pass it back next time or the window
// returns to its old place.
Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title) {
  GuiState& s = State();
  auto it = std::find_if(s.windows_.begin(), s.windows_.end(), [id](const auto& w) { return w.first == id; });
  if (it == s.windows_.end()) {
    s.windows_.emplace_back(id, GuiState::WindowDrag{});
    it = s.windows_.end() - 1;
  }
  // The contents can append to windows_ through a nested Window, so keep uses of this reference
  // ahead of that call.
  GuiState::WindowDrag& drag = it->second;
  if (drag.dragging && s.hasPointer_) {
    Vector2 o = s.Origin();
    // The pointer is absolute and rect is relative to the origin: pointer 130, grab offset 30 and
    // origin 20 give x = 80.
    rect.x = s.pointer_.x - drag.grabOffset.x - o.x;
    rect.y = s.pointer_.y - drag.grabOffset.y - o.y;
  }
  // Cleared after the move, so the window still follows the pointer in the frame of the release.
  if (s.released_) drag.dragging = false;
  Rect r = s.Absolute(rect);
  s.DrawBox(r, s.skin.window, s.skin.window.background);
  s.DrawText(r, title, s.skin.window);
  // Saved and restored so that a DragWindow after a nested window acts on the outer one again.
  int outerWindow = s.currentWindow_;
  Rect outerRect = s.currentWindowRect_;
  s.currentWindow_ = id;
  s.currentWindowRect_ = r;
  s.origins_.push_back({r.x, r.y});
  if (contents) contents(id);
  s.origins_.pop_back();
  s.currentWindow_ = outerWindow;
  s.currentWindowRect_ = outerRect;
  return rect;
}

// Works only within a window's contents. Called after the controls, it leaves them any press they
// took, as hot_ is then set; the window moves from its next Window call on.
void Gui::DragWindow(Rect area) {
  GuiState& s = State();
  if (s.currentWindow_ < 0 || !s.pressed_ || s.hot_ != 0) return;
  if (!s.PointerIn(s.Absolute(area))) return;
  for (auto& [id, drag] : s.windows_) {
    if (id != s.currentWindow_) continue;
    drag.dragging = true;
    drag.grabOffset = s.pointer_ - Vector2{s.currentWindowRect_.x, s.currentWindowRect_.y};
  }
}

void Gui::BeginArea(Rect rect) {
  GuiState& s = State();
  Rect r = s.Absolute(rect);
  s.origins_.push_back({r.x, r.y});
  // The group starts at 0, 0 because layout rectangles are relative to the area, whose origin
  // Absolute adds later.
  s.groups_.push_back(GuiState::Group{{0, 0, r.width, r.height}, false, {}, {}, true});
}

void Gui::EndArea() {
  GuiState& s = State();
  // The root group stays, since layout calls read the last group without checking for one.
  if (s.groups_.size() > 1) s.groups_.pop_back();
  if (!s.origins_.empty()) s.origins_.pop_back();
}

// The parent's cursor does not move until EndHorizontal, when the row's final size is known.
void Gui::BeginHorizontal(GuiSize size) {
  GuiState& s = State();
  GuiState::Group& parent = s.groups_.back();
  float width = size.width > 0 ? size.width : parent.rect.width - parent.cursor.x;
  Rect r{parent.rect.x + parent.cursor.x, parent.rect.y + parent.cursor.y, width, size.height};
  s.groups_.push_back(GuiState::Group{r, true, {}, {}, size.width > 0});
}

void Gui::EndHorizontal() {
  GuiState& s = State();
  if (s.groups_.size() <= 1) return;
  GuiState::Group done = s.groups_.back();
  s.groups_.pop_back();
  GuiState::Group& parent = s.groups_.back();
  // A width given by the caller counts in full; otherwise the row takes only what its contents
  // used.
  float width = done.fixedWidth ? done.rect.width : done.extent.x;
  GuiState::Advance(parent, width, std::max(done.rect.height, done.extent.y));
}

bool Gui::LayoutButton(const std::string& text, GuiSize size) { return LayoutButton(text, State().skin.button, size); }

bool Gui::LayoutButton(const std::string& text, const GuiStyle& style, GuiSize size) {
  GuiState& s = State();
  // LayoutRect's result is still relative to the origin, which Button adds.
  return Button(s.LayoutRect(style, text, size), text, style);
}

void Gui::LayoutLabel(const std::string& text, GuiSize size) {
  GuiState& s = State();
  Rect local = s.LayoutRect(s.skin.label, text, size);
  Label(local, text, s.skin.label);
}

}  // namespace engine
