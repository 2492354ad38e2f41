#pragma once
// One level cell of the map. It presses in while touched and reports a tap as a click on its pack
// and level: a touch that moves 5 screen pixels or less sideways between down and up is a tap
// (0.2 s of game time later the bottom banner shows and the click goes out); more is a drag of
// the map and clicks nothing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiImage.h"

class CellContainer final : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  using Click = std::function<void(int pack, int level)>;
  /// Screen pixels a tap may move sideways.
  static constexpr float kTapSlop = 5;
  static constexpr float kClickDelay = 0.2f;

  int packNumber = 0;
  int levelNumber = 0;
  engine::Ref<engine::SceneObject> opened;
  engine::Ref<engine::SceneObject> locked;
  /// The marker of an open level not yet completed.
  engine::Ref<engine::SceneObject> active;
  engine::Ref<engine::SceneObject> complete;
  engine::Ref<engine::SceneObject> star;
  engine::Ref<engine::SceneObject> cup;
  /// A friend's avatar; may be absent.
  engine::Ref<engine::RawImage> avatarFB;
  float avatarDefaultPositionY = -1000;
  /// What is scaled when pressed; this object when none is set.
  engine::Ref<engine::Transform> scaleTarget;
  engine::Vector2 pressedScale{1.1f, 1.1f};
  float scaleDuration = 0.05f;

  template <class V>
  void Fields(V& v) {
    v("packNumber", packNumber);
    v("levelNumber", levelNumber);
    v("opened", opened);
    v("locked", locked);
    v("active", active);
    v("complete", complete);
    v("star", star);
    v("cup", cup);
    v("avatarFB", avatarFB);
    v("scaleTarget", scaleTarget);
    v("pressedScale", pressedScale);
    v("scaleDuration", scaleDuration);
  }

  int Pack() const { return packNumber; }
  int Level() const { return levelNumber; }
  void Init(Click _click) { click = std::move(_click); }
  void SetActive(bool a);
  void SetState(bool locked, bool complete, bool star, bool cup);

  void OnCreate() override;
  void OnStart() override { FirstUse(); }
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  Click click;
  /// Horizontal screen position of the last pointer-down.
  float posX = 0;

 private:
  void FirstUse();
  void OnPress(bool pressed);
  engine::Routine ClickLater();

  engine::Vector3 mScale{1, 1, 1};
  bool mStarted = false;
};
