#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "core/SingleInstance.h"
#include "engine/render/Camera.h"
#include "race/camera/CameraShake.h"

class FollowSystem : public engine::Component {
 public:
  engine::Ref<CameraShake> shake;

  /// What both tools share: the followed car and the camera they move.
  class Values {
   public:
    /// Speed (m/s) above which the car counts as fast.
    float ActivateSpeed = 13;
    /// Height above the ground (m) from which the car counts as airborne.
    float JumpHeight = 7;
    float targetX = 0;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Camera> MainCamera;

    /// The speed of the player's body (both axes); 0 without a body.
    float SpeedX() const;
    /// No ground within JumpHeight below the player.
    bool JumpProcessing() const;

    template <class V>
    void ValueFields(V& v) {
      v("ActivateSpeed", ActivateSpeed);
      v("JumpHeight", JumpHeight);
      v("targetX", targetX);
      v("player", player);
      v("MainCamera", MainCamera);
    }
  };

  class Offset : public Values {
   public:
    /// At full look-ahead the car sits at xOffsetMax / 2 of the screen width from the left.
    float xOffsetMax = 0.7f;
    float CameraMoveSpeedOffset = 0.1f;
    /// The vertical band, as fractions of the screen height from the bottom.
    float MinYDistance = 0.35f;
    float MaxYDistance = 0.6f;
    float xOffset = 0;
    float yOffset = 0;
    float pixelHeight = 0;
    float pixelWidth = 0;
    bool Enabled = false;

    void Attach(engine::Transform* player, engine::Camera* camera);
    void OffsetTool();

    template <class V>
    void Fields(V& v) {
      ValueFields(v);
      v("xOffsetMax", xOffsetMax);
      v("CameraMoveSpeedOffset", CameraMoveSpeedOffset);
      v("MinYDistance", MinYDistance);
      v("MaxYDistance", MaxYDistance);
      v("xOffset", xOffset);
      v("yOffset", yOffset);
      v("pixelHeight", pixelHeight);
      v("pixelWidth", pixelWidth);
      v("Enabled", Enabled);
    }
  };

  class Zoom : public Values {
   public:
    float CameraMoveSpeedZoom = 3;
    /// The zoom (orthographic half-height) when fast; slow is 4 less, airborne 1 more.
    float ZoomOnSpeed = 14;
    bool Enabled = false;
    float currentZoom = 0;

    void Attach(engine::Transform* player, engine::Camera* camera);
    void ZoomTool();
    /// The zoom the rules aim at for this speed, air time and visibility; `current` when none applies.
    float Target(float speed, bool airborne, bool hidden, float current) const;

    template <class V>
    void Fields(V& v) {
      ValueFields(v);
      v("CameraMoveSpeedZoom", CameraMoveSpeedZoom);
      v("ZoomOnSpeed", ZoomOnSpeed);
      v("Enabled", Enabled);
      v("currentZoom", currentZoom);
    }
  };

  void OnStart() override;
};
