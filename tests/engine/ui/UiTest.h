#pragma once
// The widget tests' fixture: a headless world with a widget pass on a 1280 × 720 screen, touches
// the test places by hand, and helpers that build canvases and widgets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

/// Touches as the test places them. Each change shows for one frame (landing, moving, lifting);
/// a finger that stays put reads as stationary.
class FakeTouches final : public engine::UiInputSource {
 public:
  std::vector<engine::UiTouch> Touches() override;
  std::string TypedText() override { return std::exchange(typed_, {}); }
  int Backspaces() override { return std::exchange(backspaces_, 0); }

  void Down(int id, engine::Vector2 screenPoint);
  void Move(int id, engine::Vector2 screenPoint);
  void Up(int id);
  void Type(std::string text) { typed_ += text; }
  void Backspace() { ++backspaces_; }

 private:
  std::map<int, engine::UiTouch> touches_;
  std::string typed_;
  int backspaces_ = 0;
};

class UiTest : public testing_support::EngineTest {
 protected:
  UiTest();

  engine::UiSystem& ui() { return *ui_; }
  FakeTouches& touches() { return *touches_; }

  /// A root canvas; with a reference resolution it scales with the screen.
  engine::Canvas& MakeCanvas(const std::string& name, engine::Vector2 referenceResolution = {},
                             float match = 0, int sortingOrder = 0);
  /// A widget with a rectangle of this size at an anchored position (anchors and pivot centred).
  engine::RectTransform& MakeRect(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                                  engine::Vector2 size);
  engine::Button& MakeButton(engine::Transform& parent, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size);
  /// A tap at a screen point: lands in one frame, lifts in the next.
  void Tap(engine::Vector2 screenPoint, int id = 0);
  /// A screen point from pixels counted from the top left, as scripted input gives them.
  static engine::Vector2 FromTopLeft(float x, float y) { return {x, 720 - y}; }

 private:
  engine::UiSystem* ui_;
  std::shared_ptr<FakeTouches> touches_;
};

}  // namespace ui_test
