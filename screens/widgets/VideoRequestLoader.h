#pragma once
// The loader of the rewarded videos, on the canvas "LoaderCanvas" that every scene offering
// videos holds. The video flow finds that canvas only while it is active, so the canvas stays
// active until the flow's first request; what it draws (`content`: a dimming that takes every tap,
// a spinning ring and the word "LOADING") shows only while a video request is running, never
// merely because time stands still (the briefing, the pause, the lessons and the result stop
// time too). The flow hides the whole canvas at the end of each request and shows it at the next.
//
// It follows the flow after the frame's routines, so that a request asked for in a frame shows in
// that frame's picture. The ring turns on real time, since a request stops the game's. Main
// thread only.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class VideoRequestLoader final : public engine::Component {
 public:
  /// What the loader draws; hidden while no request runs.
  engine::Ref<engine::SceneObject> content;
  /// The ring that turns while the loader shows (may be absent).
  engine::Ref<engine::Transform> spinner;
  /// Degrees a second; negative turns clockwise.
  float turnSpeed = -300;

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("spinner", spinner);
    v("turnSpeed", turnSpeed);
  }

  void OnEnable() override;
  void OnLateFrame() override;

 private:
  void Follow();
};
