/*
 * Reads the terrain's limits and the view's size once at the start, then eases the camera towards
 * its target and clamps the result before setting it.
 */
#include "race/camera/CameraFollow2D.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "race/terrain/Tervale2DManager.h"

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(CameraFollow2D);

void CameraFollow2D::OnStart() {
  Tervale2DManager& terrain = Tervale2DManager::Instance();
  minX = terrain.getMinX();
  maxX = terrain.getMaxX();
  engine::Camera* camera = engine::Camera::main();
  cam = camera;
  if (camera) {
    height = 2 * camera->orthographicSize();
    width = height * camera->aspect();
  }
}

void CameraFollow2D::OnPhysicsStep() {
  engine::Transform* t = target.get();
  if (!t) return;
  // The share of the remaining way covered in one step: delay 5 and a 0.02 s step give 0.1.
  float step = engine::Time::deltaTime() * delay;
  Vector3 goal = t->position() + Vector3{0, 0, -distance};
  Vector3 here = transform().position();
  Vector3 p{engine::Mathf::Lerp(here.x, goal.x, step), engine::Mathf::Lerp(here.y, goal.y, step),
            engine::Mathf::Lerp(here.z, goal.z, step)};
  if (p.y < height / 2)
    if (engine::Camera* camera = cam.get()) p.y = camera->orthographicSize();
  if (p.x < minX + width / 2) p.x = minX + width / 2;
  // Applied last, so the right limit wins where the terrain is narrower than the view.
  if (p.x > maxX - width / 2) p.x = maxX - width / 2;
  transform().SetPosition(p);
}
