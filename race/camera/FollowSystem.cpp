/*
 * Adds a CameraShake to the follower's own object at the start and gives it the camera on that
 * object, if there is one.
 */
#include "race/camera/FollowSystem.h"

#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/camera/CarFollow.h"
#include "race/RaceManager.h"

void FollowSystem::OnStart() {
  CameraShake* s = object().AddComponent<CameraShake>();
  shake = s;
  if (auto* camera = object().GetComponent<engine::Camera>()) s->cameras.emplace_back(camera);
}
