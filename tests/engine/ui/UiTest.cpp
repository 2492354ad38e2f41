/*
 * Feeds hand-placed touches to the UiSystem and builds the widgets that tests touch. Down, Move
 * and Up only edit a map of touches; the change takes effect when a frame reads it through
 * Touches. Tests therefore run a frame after each step.
 */
#include "tests/engine/ui/UiTest.h"

#include "engine/core/SceneObject.h"

namespace ui_test {

using namespace engine;

std::vector<UiTouch> FakeTouches::Touches() {
  std::vector<UiTouch> out;
  // Copied out before the phases advance, so a lifted touch is still reported once as Ended before
  // it is erased.
  for (auto& [id, t] : touches_) out.push_back(t);
  for (auto it = touches_.begin(); it != touches_.end();) {
    if (it->second.phase == UiTouch::Phase::Ended || it->second.phase == UiTouch::Phase::Canceled) {
      it = touches_.erase(it);
    } else {
      it->second.phase = UiTouch::Phase::Stationary;
      ++it;
    }
  }
  return out;
}

void FakeTouches::Down(int id, Vector2 p) { touches_[id] = {id, p, UiTouch::Phase::Began}; }
void FakeTouches::Move(int id, Vector2 p) {
  auto& t = touches_[id];
  t.id = id;
  t.position = p;
  // A touch that landed and moved before being read stays Began, at the new position, so the
  // landing is not lost.
  if (t.phase != UiTouch::Phase::Began) t.phase = UiTouch::Phase::Moved;
}
// Keeps the last position. Without a frame since Down, Ended would replace Began and the landing
// would go unreported.
void FakeTouches::Up(int id) { touches_[id].phase = UiTouch::Phase::Ended; }

UiTest::UiTest() : touches_(std::make_shared<FakeTouches>()) {
  ui_ = &UiSystem::Of(world());
  ui_->SetInputSource(touches_);
}

Canvas& UiTest::MakeCanvas(const std::string& name, Vector2 reference, float match, int sortingOrder) {
  RectTransform& rect = RectTransform::Create(world(), name);
  auto* canvas = rect.object().AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  if (reference.x > 0) {
    auto* scaler = rect.object().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
  }
  // Gives the canvas its size at once, so children can be placed against it.
  ui().UpdateLayout();
  return *canvas;
}

RectTransform& UiTest::MakeRect(Transform& parent, const std::string& name, Vector2 position, Vector2 size) {
  RectTransform& rect = RectTransform::Create(world(), name, &parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

Button& UiTest::MakeButton(Transform& parent, const std::string& name, Vector2 position, Vector2 size) {
  RectTransform& rect = MakeRect(parent, name, position, size);
  // The image is what raycasts hit; the button handles the click.
  rect.object().AddComponent<UiImage>();
  return *rect.object().AddComponent<Button>();
}

void UiTest::Tap(Vector2 p, int id) {
  touches().Down(id, p);
  RunFrames(1);
  touches().Up(id);
  RunFrames(1);
}

}  // namespace ui_test
