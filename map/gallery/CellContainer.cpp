/*
 * Turns touches on a level cell into a press animation and, for a tap, a delayed click, and shows
 * the level's state by switching the cell's objects. Pointer-down stores the position that
 * pointer-up measures against. A missing state object is logged and passed over.
 */
#include "map/gallery/CellContainer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Easing.h"
#include "engine/ui/legacy/Tween.h"
#include "services/ads/AdsController.h"

ENGINE_REGISTER_COMPONENT(CellContainer);

namespace {

constexpr const char* kMissingReference = "Not all object all references!!!";

}  // namespace

void CellContainer::OnCreate() {
  // Read before SetState can shift the avatar; a height read after a shift would already be 20 too
  // low.
  if (avatarFB) avatarDefaultPositionY = avatarFB->object().transform().localPosition().y;
}

void CellContainer::FirstUse() {
  // The rest scale is taken once. Read again during a press, it could be a half-grown scale, and
  // the cell would not return to its size.
  if (mStarted) return;
  if (!scaleTarget) scaleTarget = &object().transform();
  mScale = scaleTarget->localScale();
  mStarted = true;
}

void CellContainer::OnPress(bool pressed) {
  if (!enabled()) return;
  FirstUse();
  const engine::Vector3 to = pressed ? engine::Vector3{mScale.x * pressedScale.x, mScale.y * pressedScale.y, mScale.z} : mScale;
  if (auto* tween = engine::legacy::TweenScale::Begin(scaleTarget->object(), scaleDuration, to))
    tween->method = engine::Ease::EaseInOut;
}

void CellContainer::OnPointerDown(engine::PointerEventData& event) {
  OnPress(true);
  posX = event.position.x;
}

void CellContainer::OnPointerUp(engine::PointerEventData& event) {
  OnPress(false);
  // Down at 100 and up at 105 is a tap, up at 106 a drag; vertical movement does not count.
  if (std::fabs(event.position.x - posX) <= kTapSlop) StartRoutine(ClickLater());
}

engine::Routine CellContainer::ClickLater() {
  co_await engine::WaitSeconds{kClickDelay};
  if (!click) co_return;
  KTR::AdsController::ShowBanner(0);
  click(packNumber, levelNumber);
}

void CellContainer::SetActive(bool a) {
  if (active) active->SetActive(a);
  else engine::Log::Info(kMissingReference);
}

void CellContainer::SetState(bool isLocked, bool isComplete, bool hasStar, bool hasCup) {
  auto show = [](const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
    else engine::Log::Info(kMissingReference);
  };
  show(opened, !isLocked);
  show(locked, isLocked);
  show(complete, isComplete);
  show(star, hasStar);
  show(cup, hasCup);
  if (!avatarFB) {
    engine::Log::Info(kMissingReference);
    return;
  }
  engine::Transform& avatar = avatarFB->object().transform();
  // Read after the calls above have switched the marker. With a rest height of 50, the avatar
  // stands at 50 on a completed level and at 30 otherwise.
  const bool rests = complete && complete->activeSelf();
  avatar.SetLocalPosition({avatar.localPosition().x, rests ? avatarDefaultPositionY : avatarDefaultPositionY - 20, 0});
}
