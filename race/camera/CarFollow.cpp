/*
 * Moves and zooms the main camera after the frame's updates. StartFollow binds the two tools to
 * the car and the camera; from then on OnLateFrame runs the zoom and then the offset. Each tool
 * keeps its own state between frames and does nothing while it is disabled or its car or camera is
 * gone.
 */
#include "race/camera/CarFollow.h"

#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/RaceManager.h"

using engine::Mathf::Lerp;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(CarFollow);

SceneInstance<CarFollow> CarFollow::_instance;

float FollowSystem::Values::SpeedX() const {
  engine::Transform* p = player.get();
  if (!p) return 0;
  auto* body = p->object().GetComponent<engine::Rigidbody2D>();
  return body ? body->velocity().Length() : 0;
}

bool FollowSystem::Values::JumpProcessing() const {
  engine::Transform* p = player.get();
  if (!p) return false;
  engine::Vector2 from = p->position().xy();
  // The line tests the ground layer only, so other cars below do not end a jump.
  return !engine::Physics2D::Linecast(from, {from.x, from.y - JumpHeight}, GameLayers::Mask(GameLayers::kGround));
}

void FollowSystem::Offset::Attach(engine::Transform* target, engine::Camera* camera) {
  player = target;
  MainCamera = camera;
  if (camera) {
    pixelWidth = static_cast<float>(camera->pixelWidth());
    pixelHeight = static_cast<float>(camera->pixelHeight());
  }
  // A band set the wrong way round collapses to the middle of the screen.
  if (MinYDistance > MaxYDistance) MinYDistance = MaxYDistance = 0.5f;
  // Height starts at the car's own, so the view does not have to climb from 0.
  if (target) yOffset = target->position().y;
  Enabled = true;
}

void FollowSystem::Offset::OffsetTool() {
  engine::Transform* p = player.get();
  engine::Camera* camera = MainCamera.get();
  if (!p || !camera || !Enabled) return;
  float t = engine::Time::deltaTime();
  Vector3 here = camera->transform().position();
  float s = SpeedX();
  if (std::fabs(s) > ActivateSpeed) {
    // With xOffsetMax 0.7 the point lies at 0.35 of the screen width, 0.15 from the centre. In a
    // view 40 units wide the camera therefore leads by 6.
    float ahead = std::fabs(camera->ScreenToWorldPoint({pixelWidth * 0.5f * xOffsetMax, 0, 0}).x - here.x);
    xOffset = Lerp(xOffset, s >= 0 ? ahead : -ahead, t);
  } else if (s < ActivateSpeed - 3) {
    xOffset = Lerp(xOffset, 0, t);
  }
  Vector3 car = p->position();
  float top = camera->ScreenToWorldPoint({0, pixelHeight * MaxYDistance, 0}).y;
  // top - here.y is the band edge's distance from the camera's centre; taking it off the car's
  // height puts the car exactly on that edge. In a view 20 high, 0.6 lies 2 above the centre, so a
  // car at 15 sets the camera to 13.
  if (car.y > top) yOffset = car.y - (top - here.y);
  float bottom = camera->ScreenToWorldPoint({0, pixelHeight * MinYDistance, 0}).y;
  if (car.y < bottom) yOffset = car.y - (bottom - here.y);
  targetX = car.x + xOffset;
  camera->transform().SetPosition({targetX, yOffset, here.z});
}

void FollowSystem::Zoom::Attach(engine::Transform* target, engine::Camera* camera) {
  player = target;
  MainCamera = camera;
  Enabled = true;
}

// Later rules override earlier ones. By default fast gives 14, slow on the ground 10, airborne 15
// and hidden 10. A car that lands at speed 11 matches no rule and keeps 15 until it speeds up or
// slows down.
float FollowSystem::Zoom::Target(float speed, bool airborne, bool hidden, float current) const {
  float target = current;
  if (speed > ActivateSpeed) target = ZoomOnSpeed;
  if (speed < ActivateSpeed - 3 && !airborne) target = ZoomOnSpeed - 4;
  if (airborne) target = ZoomOnSpeed + 1;
  if (hidden) target = ZoomOnSpeed - 4;
  return target;
}

void FollowSystem::Zoom::ZoomTool() {
  engine::Transform* p = player.get();
  engine::Camera* camera = MainCamera.get();
  if (!p || !camera || !Enabled) return;
  currentZoom = Target(SpeedX(), JumpProcessing(), !p->object().activeInHierarchy(), currentZoom);
  // Until a rule has set a zoom (a car starting in the band between slow and fast) the view keeps
  // its size rather than closing in on nothing.
  if (currentZoom <= 0) return;
  float size = camera->orthographicSize();
  // currentZoom is the goal; easing starts from the camera's actual size.
  camera->SetOrthographicSize(Lerp(size, currentZoom, CameraMoveSpeedZoom * engine::Time::deltaTime()));
}

CarFollow* CarFollow::instance() { return _instance.Find(); }

void CarFollow::StartFollow() {
  if (RaceManager* race = RaceManager::instance())
    race->onEnemyKilledEvent.Add([self = engine::Ref<CarFollow>(this)] {
      if (CarFollow* follow = self.get()) follow->Shake();
    });
  engine::Camera* camera = engine::Camera::main();
  offset.Attach(car.get(), camera);
  zoom.Attach(car.get(), camera);
}

void CarFollow::Shake() {
  if (CameraShake* s = shake.get()) s->Shake();
}

void CarFollow::StopFollow() {
  offset.Enabled = false;
  zoom.Enabled = false;
}

void CarFollow::OnLateFrame() {
  if (engine::Time::timeScale() == 0) return;
  // Zoom goes first because the offset converts screen points to world points, which depend on the
  // view's size.
  zoom.ZoomTool();
  offset.OffsetTool();
}
