#pragma once
// The immediate-mode GUI of developer screens, called from Component::OnGui (the drawing phase
// of each frame). Rectangles are screen pixels from the top-left corner, y down:
//
//   void OnGui() override {
//     if (engine::Gui::Button({10, 10, 100, 75}, "Start Race")) StartRace();
//     engine::Gui::Label({10, 100, 200, 30}, "position " + std::to_string(position));
//   }
//
// Controls are told apart by the order in which they are called in a pass, so a screen that
// draws the same controls each frame keeps a button pressed across frames. A button reports a
// click in the frame its touch lifts inside it, having landed inside it; a repeat button reports
// every frame while held inside. Styles of the shared skin are shared: changing
// `Gui::skin().button` changes every button drawn after it. `Gui::color` tints what follows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class RenderBackend;

struct GuiStyle {
  /// 0: measured from the text (plus padding).
  float fixedWidth = 0;
  float fixedHeight = 0;
  /// 0: the default size of 14.
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  Color textColor = Color::White();
  /// Drawn behind the content; fully transparent draws nothing.
  Color background = Color::Clear();
  float padding = 4;
};

struct GuiSkin {
  GuiStyle box;
  GuiStyle button;
  GuiStyle label;
  GuiStyle textField;
  GuiStyle textArea;
  GuiStyle window;
  GuiSkin();
};

/// Options of a layout group or control: a fixed width or height (0: as the content needs).
struct GuiSize {
  float width = 0;
  float height = 0;
};

/// The GUI state of one world (owned by its widget pass).
class GuiState {
 public:
  GuiState() = default;
  /// The touches of the frame, in GUI pixels; called in the input phase.
  void BeginFrame(Vector2 screenSize, bool hasPointer, Vector2 pointer, bool pressed, bool released,
                  std::string typed, int backspaces);
  /// Called at the start of the drawing phase, before the OnGui calls; GUI drawing goes to this
  /// backend as it is called (none: it is only recorded).
  void BeginPass(RenderBackend* backend);
  const UiDrawList& drawList() const { return draw_; }

  GuiSkin skin;
  Color color = Color::White();

 private:
  friend class Gui;
  struct Group {
    Rect rect;
    bool horizontal = false;
    Vector2 cursor;      // next free point inside, relative to rect
    Vector2 extent;      // size used so far
    bool fixedWidth = false;
  };
  struct WindowDrag {
    bool dragging = false;
    Vector2 grabOffset;
  };

  int NextId() { return ++lastId_; }
  Vector2 Origin() const { return origins_.empty() ? Vector2{} : origins_.back(); }
  Rect Absolute(Rect r) const;
  bool PointerIn(Rect absolute) const;
  void DrawBox(Rect absolute, const GuiStyle& style, Color background);
  void DrawText(Rect absolute, const std::string& text, const GuiStyle& style);
  Rect LayoutRect(const GuiStyle& style, const std::string& text, GuiSize size);
  /// Moves a group's cursor past a control (or group) of this size.
  static void Advance(Group& group, float width, float height);
  Vector2 Measure(const std::string& text, const GuiStyle& style, float wrapWidth) const;
  /// Press handling of a clickable control: returns (held inside, clicked).
  std::pair<bool, bool> Press(int id, Rect absolute);
  std::string EditText(int id, Rect absolute, const std::string& text, const GuiStyle& style, bool multiline);

  Vector2 screen_{1280, 720};
  bool hasPointer_ = false;
  Vector2 pointer_;
  bool pressed_ = false;
  bool released_ = false;
  std::string typed_;
  int backspaces_ = 0;
  int lastId_ = 0;
  int hot_ = 0;
  int focus_ = 0;
  std::vector<Vector2> origins_;
  std::vector<Group> groups_;
  std::vector<std::pair<int, WindowDrag>> windows_;
  int currentWindow_ = -1;
  Rect currentWindowRect_;
  void Emit(UiDrawItem item);
  UiDrawList draw_;
  RenderBackend* backend_ = nullptr;
};

/// The GUI of the current world.
class Gui {
 public:
  static GuiSkin& skin();
  static Color color();
  static void SetColor(Color color);

  static void Box(Rect rect, const std::string& text = {});
  static void Label(Rect rect, const std::string& text);
  static void Label(Rect rect, const std::string& text, const GuiStyle& style);
  static bool Button(Rect rect, const std::string& text);
  static bool Button(Rect rect, const std::string& text, const GuiStyle& style);
  static bool RepeatButton(Rect rect, const std::string& text);
  /// A one-line text field: returns the text as edited this frame.
  static std::string TextField(Rect rect, const std::string& text);
  static std::string TextArea(Rect rect, const std::string& text);

  /// A window: draws its frame, runs `contents` with coordinates inside the window, and returns
  /// the rectangle, moved when the contents made it draggable and it was dragged.
  static Rect Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title = {});
  /// Inside a window's contents: a touch landing in `area` (window coordinates) drags the window.
  static void DragWindow(Rect area);

  /// Areas and horizontal groups place layout controls one after another.
  static void BeginArea(Rect rect);
  static void EndArea();
  static void BeginHorizontal(GuiSize size = {});
  static void EndHorizontal();
  static bool LayoutButton(const std::string& text, GuiSize size = {});
  static bool LayoutButton(const std::string& text, const GuiStyle& style, GuiSize size = {});
  static void LayoutLabel(const std::string& text, GuiSize size = {});

 private:
  static GuiState& State();
};

}  // namespace engine
